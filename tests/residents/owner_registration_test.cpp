// 业主信息登记 and the household members: the four windows, the choice of estate, building and
// house, the owner commands with their refusals, the member commands, and two workstations.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QtTest/qtestspontaneevent.h>

#include "data/store.h"
#include "forms/inputs/inputs.h"
#include "registers/houses.h"
#include "registers/members.h"
#include "registers/owners.h"
#include "residents/owner_registration.h"
#include "support/screen_test.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// The same text opens the screen, is its window title and heads several of its message boxes.
const QString kTitle = "业主信息登记";

// Every required owner input and a few more, by caption.
const QList<std::pair<QString, QString>> kOwner = {
    {"业主姓名：", "李四"}, {"性别：", "女"},         {"是否进住：", "未进住"}, {"协议书编号：", "XY1"},
    {"传    呼：", "88"},   {"证件名称：", "身份证"}, {"合同书编号：", "HT1"},  {"证件号码：", "2201"},
    {"联系地址：", "长街1号"},
};
// Members are saved with just these five inputs filled, so no other member input may become
// required without extending the list.
const QList<std::pair<QString, QString>> kMember = {
    {"姓    名：", "李小"}, {"性别：", "男"}, {"与户主关系：", "子女"}, {"家庭住址：", "长街1号"}, {"户口所在地：", "长春"},
};

// The fixture stores two estates, three buildings and two free houses, and reaches all four
// windows through `w`, so open() comes before the other helpers. The usual path is estate,
// building, house, then an owner and the household. Screen state is read from the grids' models
// and saved state from the store with all(), so a test can check that the two agree.
class OwnerRegistrationTest : public ScreenTest {
 protected:
  void SetUp() override {
    Store& s = t.store();
    for (const char* e : {"东苑", "西苑"}) ASSERT_TRUE(s.insert("tabxqinfo", {{"小区编号", e}, {"小区名称", e}}).ok());
    for (const auto& [number, name, estate] : {std::tuple{"D1", "B", "东苑"}, {"D2", "C", "东苑"}, {"X1", "W", "西苑"}})
      ASSERT_TRUE(s.insert("tabdlinfo", {{"大楼编号", number}, {"大楼名称", name}, {"所属区域", estate}}).ok());
    // Both houses stand in building B. C and W stay without houses, which the refusal for an empty
    // building needs.
    for (const char* room : {"1101", "1102"})
      ASSERT_TRUE(s.insert(houses::kTable, {{houses::kKey, QStringLiteral("东苑B") + room}, {houses::kEstate, "东苑"},
                                            {houses::kBuilding, "B"}, {houses::kRoom, room}, {houses::kFree, true},
                                            {houses::kState, "空闲"}}).ok());
  }
  OwnerRegistration* open() {
    w = qobject_cast<OwnerRegistration*>(t.ctx().screens().open(kTitle));
    EXPECT_TRUE(w);
    settle();
    return w;
  }
  OwnerWindow* ownerWindow() { return w->ownerWindow(); }
  MemberWindow* memberWindow() { return w->ownerWindow()->memberWindow(); }
  void chooseEstate(const QString& name) {
    QComboBox* list = w->choice()->estateList();
    list->setCurrentIndex(list->findText(name));
  }
  void chooseBuildingRow(int row) {
    QTableView* g = w->choice()->buildingGrid();
    // Here the building follows the grid's current row, so no clicked signal is sent, while houses
    // and owners are chosen by the click.
    g->setCurrentIndex(g->model()->index(row, 0));
  }
  void clickHouse(int row) {
    QTableView* g = w->choice()->houseGrid();
    emit g->clicked(g->model()->index(row, 0));
  }
  // The column matters: a click on column 0, the owner code, chooses the owner, and a click on the
  // name beside it does not.
  void clickOwner(int row, int column = 0) { emit w->ownerGrid()->clicked(w->owners()->index(row, column)); }
  static QStringList column(const QAbstractItemModel* m, int c = 0) {
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
    return out;
  }
  // 东苑 / B, then the house of the row.
  void chooseHouse(int row = 0) {
    // The order is fixed, since each choice fills the grid that the next one picks from.
    chooseEstate("东苑");
    chooseBuildingRow(0);
    clickHouse(row);
  }
  void fill(QWidget* window, const QList<std::pair<QString, QString>>& values, const QString& leftOut = {}) {
    // The left-out input is skipped, not cleared, so it keeps whatever it held before. An empty
    // `leftOut` matches no caption and fills everything.
    for (const auto& [label, value] : values)
      if (label != leftOut) typeInto(input(window, label), value);
  }
  // A saved new owner of the chosen house.
  void saveNewOwner() {
    // A free house must already be chosen, or a refusal box comes instead of the owner window.
    click(w, "添加新业主");
    fill(ownerWindow(), kOwner);
    t.dialogs().expect(Box::Exclamation, kTitle, "数据保存完毕！");
    click(ownerWindow(), "确定保存业主信息");
  }
  void openOwner(int row = 0) {
    // The change command works on the chosen owner, so the click on the code has to come first.
    clickOwner(row);
    click(w, "修改业主信息");
  }
  // Column 4 holds the code within the household, such as "2", and not the register-wide number
  // such as RK00002.
  QStringList memberCodes() { return column(ownerWindow()->members(), 4); }
  // Row-key order puts records in the order they were added, so last() is the newest and the
  // household head comes before members added later.
  QVector<Record> all(const QString& table) { return t.store().select(Select(table).orderByRowKey()).value(); }

  OwnerRegistration* w = nullptr;
};

TEST_F(OwnerRegistrationTest, OpensFourWindowsWithTheirCaptionsHeadersAndDates) {
  open();
  EXPECT_EQ(w->windowTitle(), kTitle);
  EXPECT_EQ(w->houseList()->windowTitle(), "房屋信息列表");
  EXPECT_EQ(ownerWindow()->windowTitle(), "业主信息");
  EXPECT_EQ(memberWindow()->windowTitle(), "家庭成员信息");
  EXPECT_FALSE(w->houseList()->isVisible());
  EXPECT_FALSE(ownerWindow()->isVisible());
  EXPECT_FALSE(memberWindow()->isVisible());
  EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);  // no close box

  QStringList headers;
  for (int c = 0; c < w->owners()->columnCount(); ++c) headers << w->owners()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headers, (QStringList{"业主代号", "业主姓名", "性别", "联系统地址", "手机", "电话/传呼", "工作单位", "单位电话", "证件名",
                                  "证件号码", "签约日期", "进住日期", "进住起始日期", "进住截止日期", "是否进住", "购房合同书编号",
                                  "管理协议书编号", "购入房编号", "小区名称", "大楼名称", "房间号码"}));
  EXPECT_EQ(ownerWindow()->members()->columnCount(), 27);
  EXPECT_EQ(ownerWindow()->members()->headerData(26, Qt::Horizontal).toString(), "备注");
  EXPECT_EQ(w->owners()->rowCount(), 0);
  EXPECT_EQ(w->choice()->buildingGrid()->model()->rowCount(), 0);
  EXPECT_TRUE(w->shownGroup()->button(0)->isChecked());
  EXPECT_EQ(button(w, "添加新业主")->toolTip(), "请先选择房屋编号");
  EXPECT_EQ(button(w, "删除业主信息")->toolTip(), "请先选择要删除的业主代号");
  for (const char* label : {"签约日期：", "进住起始日期：", "进住日期：", "进住截止日期："}) {
    auto* picker = inputAs<DateBox>(ownerWindow(), label);
    ASSERT_TRUE(picker) << label;
    // The four dates start at a fixed day and not at today's. Its text "03.22.03" is month, day
    // and two-digit year, as 22 can't be a month.
    EXPECT_EQ(picker->date(), std::optional(QDate(2003, 3, 22)));
    EXPECT_EQ(picker->text(), "03.22.03");  // the program's date format
  }
}

TEST_F(OwnerRegistrationTest, AddingAnOwnerShowsTheRoomAndRefusesWhatIsMissing) {
  open();
  t.dialogs().expect(Box::Exclamation, "操作失败", "请选择小区名称、大楼名称和房屋编号！");
  click(w, "添加新业主");
  EXPECT_FALSE(ownerWindow()->isVisible());

  chooseHouse(1);
  click(w, "添加新业主");
  ASSERT_TRUE(ownerWindow()->isVisible());
  const std::pair<const char*, const char*> shown[] = {
      {"小区名称：", "东苑"}, {"大楼名称：", "B"}, {"房间号码：", "1102"}, {"房间编号：", "东苑B1102"}, {"业主代号：", "东苑B1102"}};
  // The owner code shown equals the house key, which ties an owner to one house. The window fills
  // all five values from the chosen house.
  for (const auto& [label, value] : shown) EXPECT_EQ(inputAs<QLineEdit>(ownerWindow(), label)->text(), value) << label;

  // Each required input left empty refuses the save and keeps the window with its values.
  for (const char* missing : {"业主姓名：", "合同书编号：", "协议书编号：", "证件号码：", "证件名称：", "传    呼："}) {
    SCOPED_TRACE(missing);
    // The inputs are filled again on every pass, because the previous pass emptied one of them and
    // exactly one may be missing.
    fill(ownerWindow(), kOwner);
    // A list is emptied by choosing no entry, a text input by typing nothing. inputAs gives null
    // when the input is not a combo box, which selects the second branch.
    if (auto* list = inputAs<QComboBox>(ownerWindow(), missing)) list->setCurrentIndex(-1);
    else typeInto(input(ownerWindow(), missing), "");
    t.dialogs().expect(Box::Exclamation, "操作失败", "请将信息添全！");
    click(ownerWindow(), "确定保存业主信息");
    EXPECT_TRUE(ownerWindow()->isVisible());
    EXPECT_EQ(inputAs<QLineEdit>(ownerWindow(), "联系地址：")->text(), "长街1号");
  }
  // None of the six refused saves may leave a trace, neither an owner nor a household head.
  EXPECT_TRUE(all(owners::kTable).isEmpty());
  EXPECT_TRUE(all(members::kTable).isEmpty());

  fill(ownerWindow(), kOwner);
  t.dialogs().expect(Box::Exclamation, kTitle, "数据保存完毕！");
  click(ownerWindow(), "确定保存业主信息");
  EXPECT_FALSE(ownerWindow()->isVisible());
  // The lists are read again: the house shows its owner, the owner list the new owner.
  EXPECT_EQ(column(w->choice()->houseGrid()->model(), 1), (QStringList{"", "李四"}));
  EXPECT_EQ(column(w->owners()), (QStringList{"东苑B1102"}));
  // The owner was saved as 未进住, so the house goes to 签约; once the owner is 已进住 the state becomes
  // 入住.
  EXPECT_EQ(houses::byKey(t.store(), "东苑B1102").value()->value(houses::kState).toString(), "签约");
  const QVector<Record> people = all(members::kTable);
  // Saving a new owner also adds the owner to the member register as head of the household, with
  // the first number.
  ASSERT_EQ(people.size(), 1);
  EXPECT_EQ(people[0].value(members::kNumber).toString(), "RK00001");

  // The house has its owner now.
  clickHouse(1);
  t.dialogs().expect(Box::Exclamation, kTitle, "此房屋已住人！");
  click(w, "添加新业主");
  EXPECT_FALSE(ownerWindow()->isVisible());
}

TEST_F(OwnerRegistrationTest, ChangingRenamesTheHeadOnlyAndDeletingFreesTheHouseKeepingMembers) {
  open();
  chooseHouse(0);
  saveNewOwner();
  // The saved owner appears in the list but is not chosen, so the change command is refused until
  // a code is clicked.
  t.dialogs().expect(Box::Exclamation, kTitle, "请选择业主代号！");
  click(w, "修改业主信息");
  clickOwner(0, 1);  // another column chooses nobody
  EXPECT_EQ(w->chosenOwner(), "");
  openOwner();
  ASSERT_TRUE(ownerWindow()->isVisible());
  EXPECT_EQ(inputAs<QLineEdit>(ownerWindow(), "业主姓名：")->text(), "李四");
  // A second person in the same house, stored through the register, lets the test tell renaming
  // the head from renaming the whole household.
  ASSERT_TRUE(members::add(t.store(), {{members::kName, "李小"}, {members::kHouse, "东苑B1101"}, {members::kRelation, "子女"}}).ok());

  typeInto(input(ownerWindow(), "业主姓名："), "李大");
  typeInto(input(ownerWindow(), "是否进住："), "已进住");
  click(ownerWindow(), "确定保存业主信息");  // a changed owner: no box, the window stays
  EXPECT_TRUE(ownerWindow()->isVisible());
  const QVector<Record> people = all(members::kTable);
  ASSERT_EQ(people.size(), 2);
  // The head's member record follows the owner's new name, while the child's record below keeps
  // its own.
  EXPECT_EQ(people[0].value(members::kName).toString(), "李大");
  EXPECT_EQ(people[1].value(members::kName).toString(), "李小");
  EXPECT_EQ(houses::byKey(t.store(), "东苑B1101").value()->value(houses::kState).toString(), "入住");

  // "显示未进住业主" leaves out who has moved in.
  w->shownGroup()->button(2)->click();
  EXPECT_EQ(w->owners()->rowCount(), 0);
  // Button 1 lists owners who have moved in, so the same owner is back.
  w->shownGroup()->button(1)->click();
  EXPECT_EQ(w->owners()->rowCount(), 1);

  clickOwner(0);
  // The last argument answers the question with No, and the owner has to survive that.
  t.dialogs().expect(Box::Question, kTitle, "确定要删除吗？", false);
  click(w, "删除业主信息");
  EXPECT_EQ(all(owners::kTable).size(), 1);
  t.dialogs().expect(Box::Question, kTitle, "确定要删除吗？").expect(Box::Exclamation, "操作成功！", "删除完毕");
  // The owner is not clicked again: answering No leaves the choice as it was.
  click(w, "删除业主信息");
  EXPECT_TRUE(all(owners::kTable).isEmpty());
  EXPECT_EQ(w->owners()->rowCount(), 0);
  EXPECT_EQ(w->chosenOwner(), "");
  const Record house = *houses::byKey(t.store(), "东苑B1101").value();
  // Deleting the owner resets both the state text and the free flag, so the house can be given to
  // a new owner. The two member records stay.
  EXPECT_EQ(house.value(houses::kState).toString(), "空闲");
  EXPECT_TRUE(house.value(houses::kFree).toBool());
  EXPECT_EQ(all(members::kTable).size(), 2);
}

// An owner whose document kind is outside the list (another tool wrote it) opens showing it,
// and saving a change of the address alone keeps it; the next new owner is not offered it.
TEST_F(OwnerRegistrationTest, AStoredValueOutsideAListSurvivesASaveOfAnotherChange) {
  open();
  chooseHouse(0);
  saveNewOwner();
  // The value is written directly to the store because the window's list does not offer it.
  ASSERT_TRUE(t.store().update(owners::kTable, equals(owners::kCode, "东苑B1101"), {{owners::kDocumentKind, "护照"}}).ok());
  openOwner();
  auto* kind = inputAs<QComboBox>(ownerWindow(), "证件名称：");
  ASSERT_TRUE(kind);
  EXPECT_EQ(kind->currentText(), "护照");
  typeInto(input(ownerWindow(), "联系地址："), "短街2号");
  click(ownerWindow(), "确定保存业主信息");  // a changed owner: no box
  EXPECT_TRUE(t.dialogs().allShown());
  const Record saved = all(owners::kTable).first();
  EXPECT_EQ(saved.value(owners::kDocumentKind).toString(), "护照");
  EXPECT_EQ(saved.value(owners::kAddress).toString(), "短街2号");

  clickHouse(1);
  click(w, "添加新业主");
  // `kind` is still the same combo box, since the owner window is reused. The entry added to show
  // 护照 must therefore be gone again, or the next owner could be given it.
  EXPECT_EQ(kind->currentIndex(), -1);
  EXPECT_EQ(kind->findText("护照"), -1);
}

// A screen reader meets each list by its caption, with the chosen value as its value and
// description, and its labelled-by relation names its label and the surrounding frame.
TEST_F(OwnerRegistrationTest, ListsAreNamedByTheirCaptionWithTheChosenValue) {
  open();
  chooseHouse(0);
  click(w, "添加新业主");
  const struct {
    QWidget* window;
    const char* caption;
    const char* value;
    const char* frame;
  } lists[] = {{ownerWindow(), "性别：", "女", "业主信息"},
               {ownerWindow(), "是否进住：", "已进住", "业主信息"},
               {memberWindow(), "婚姻状况：", "已婚", "成员信息栏："},
               {memberWindow(), "籍贯：", "北京", "成员信息栏："}};
  for (const auto& l : lists) {
    SCOPED_TRACE(l.caption);
    auto* list = inputAs<QComboBox>(l.window, QString::fromUtf8(l.caption));
    ASSERT_TRUE(list);
    // Editable lists get their value typed; the others accept just their own entries, so the entry
    // is looked up and chosen.
    if (list->isEditable()) typeInto(list, QString::fromUtf8(l.value));
    else list->setCurrentIndex(list->findText(QString::fromUtf8(l.value)));
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(list);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->role(), QAccessible::ComboBox);
    EXPECT_EQ(reader->text(QAccessible::Name), QString::fromUtf8(l.caption));
    EXPECT_EQ(reader->text(QAccessible::Value), QString::fromUtf8(l.value));
    EXPECT_EQ(reader->text(QAccessible::Description), QString::fromUtf8(l.value));
    QStringList labels;
    // The Label relation returns everything that labels the list. Both the caption and the frame
    // around it have to be among them, in whatever order.
    for (const auto& [other, relation] : reader->relations(QAccessible::Label)) labels << other->text(QAccessible::Name);
    EXPECT_TRUE(labels.contains(QString::fromUtf8(l.caption))) << labels.join('|').toStdString();
    EXPECT_TRUE(labels.contains(QString::fromUtf8(l.frame))) << labels.join('|').toStdString();
  }
  // The house choice's estate list too: named, not announced by the estate chosen.
  QAccessibleInterface* estate = QAccessible::queryAccessibleInterface(w->choice()->estateList());
  EXPECT_FALSE(estate->text(QAccessible::Name).isEmpty());
  // The name must stay the same whatever is chosen; the chosen estate belongs in the value,
  // checked next.
  EXPECT_NE(estate->text(QAccessible::Name), "东苑");
  EXPECT_EQ(estate->text(QAccessible::Value), "东苑");
}

TEST_F(OwnerRegistrationTest, AnotherEstateHidesTheOwnerAndMemberWindowsAndEmptiesTheLists) {
  open();
  chooseHouse(0);
  saveNewOwner();
  openOwner();
  click(ownerWindow(), "添加成员信息");
  ASSERT_TRUE(memberWindow()->isVisible());
  // Both windows still show the household of a house in 东苑, so a change of estate has to hide them
  // as well as empty the lists.
  chooseEstate("西苑");
  EXPECT_FALSE(ownerWindow()->isVisible());
  EXPECT_FALSE(memberWindow()->isVisible());
  EXPECT_EQ(w->owners()->rowCount(), 0);
  EXPECT_EQ(w->choice()->houseGrid()->model()->rowCount(), 0);
  // The building grid is filled again for the new estate, but no building is chosen yet, so there
  // are no houses to show.
  EXPECT_EQ(column(w->choice()->buildingGrid()->model()), (QStringList{"W"}));
}

TEST_F(OwnerRegistrationTest, HouseListShowsTheBuildingsHousesOrRefusesAnEmptyBuilding) {
  open();
  click(w, "查看房屋详细信息");  // no building: the whole house table
  EXPECT_TRUE(w->houseList()->isVisible());
  // With no building chosen the list covers both houses in the table.
  EXPECT_EQ(w->houseList()->model()->rowCount(), 2);
  click(w->houseList(), "退出房屋信息列表");
  EXPECT_FALSE(w->houseList()->isVisible());
  chooseEstate("东苑");
  chooseBuildingRow(1);  // C has no house
  t.dialogs().expect(Box::Exclamation, "操作失败", "请先生成大楼[C]的房屋信息！");
  click(w, "查看房屋详细信息");
  // The refusal leaves the list's model alone, so the two rows read earlier are still there.
  EXPECT_EQ(w->houseList()->model()->rowCount(), 2);  // as before
}

TEST_F(OwnerRegistrationTest, MemberCodesFollowTheCountAndTheMemberWindowChecksItsInputs) {
  open();
  chooseHouse(0);
  // An owner not saved yet has no household.
  click(w, "添加新业主");
  t.dialogs().expect(Box::Exclamation, kTitle, "请添加业主信息！");
  click(ownerWindow(), "添加成员信息");
  EXPECT_FALSE(memberWindow()->isVisible());
  // The owner window stayed open after the refusal, so the same new owner can be completed and
  // saved.
  fill(ownerWindow(), kOwner);
  t.dialogs().expect(Box::Exclamation, kTitle, "数据保存完毕！");
  click(ownerWindow(), "确定保存业主信息");
  // Saving a new owner hides the window, so the owner has to be chosen and opened again before
  // members can be added.
  openOwner();

  click(ownerWindow(), "添加成员信息");
  ASSERT_TRUE(memberWindow()->isVisible());
  // The head already counts as one member, so the next code is 1 + 1 = "2".
  EXPECT_EQ(inputAs<QLineEdit>(memberWindow(), "成员代号：")->text(), "2");
  EXPECT_FALSE(input(memberWindow(), "成员代号：")->isEnabled());
  // Without a place of registration nothing is written and the window goes.
  fill(memberWindow(), kMember, "户口所在地：");
  t.dialogs().expect(Box::Exclamation, "操作失败", "请将信息填完整！");
  click(memberWindow(), "保存并退出");
  // This differs from the owner window, which stays open with its values when a save is refused.
  EXPECT_FALSE(memberWindow()->isVisible());
  EXPECT_EQ(all(members::kTable).size(), 1);

  for (int i = 0; i < 2; ++i) {
    click(ownerWindow(), "添加成员信息");
    fill(memberWindow(), kMember);
    // No box is queued, because adding a member succeeds silently; confirming a changed member
    // does raise boxes.
    click(memberWindow(), "保存并退出");
  }
  EXPECT_EQ(memberCodes(), (QStringList{"1", "2", "3"}));
  const Record added = all(members::kTable).last();
  EXPECT_EQ(added.value(members::kNumber).toString(), "RK00003");
  // House and room are not among the values typed in, so they come from the owner whose window is
  // open.
  EXPECT_EQ(added.value(members::kHouse).toString(), "东苑B1101");
  EXPECT_EQ(added.value(members::kRoom).toString(), "1101");

  // Deleting "2" and adding again gives "3" a second time.
  ownerWindow()->memberGrid()->setCurrentIndex(ownerWindow()->members()->index(1, 0));
  EXPECT_EQ(ownerWindow()->chosenMember(), "RK00002");
  t.dialogs().expect(Box::Question, "成员信息", "确定要删除吗？").expect(Box::Exclamation, "操作成功！", "删除完毕");
  click(ownerWindow(), "删除成员信息");
  EXPECT_EQ(memberCodes(), (QStringList{"1", "3"}));
  click(ownerWindow(), "添加成员信息");
  // Two members are left, so the count gives 2 + 1 = "3", although another member already has that
  // code. Codes are not unique; the RK number identifies a member.
  EXPECT_EQ(inputAs<QLineEdit>(memberWindow(), "成员代号：")->text(), "3");
  click(memberWindow(), "放弃并退出");
  EXPECT_FALSE(memberWindow()->isVisible());

  // Editing: no member chosen, then No leaves the record, Yes overwrites it.
  t.dialogs().expect(Box::Exclamation, "家庭成员信息", "请选择成员名称！");
  click(ownerWindow(), "编辑成员信息");
  // Row 1 is now the member with code "3", since the one before it was deleted.
  ownerWindow()->memberGrid()->setCurrentIndex(ownerWindow()->members()->index(1, 0));
  click(ownerWindow(), "编辑成员信息");
  EXPECT_EQ(inputAs<QLineEdit>(memberWindow(), "姓    名：")->text(), "李小");
  typeInto(input(memberWindow(), "姓    名："), "李二");
  t.dialogs().expect(Box::Question, "家庭成员信息", "信息已修改，确定要保存吗？", false);
  click(memberWindow(), "保存并退出");
  EXPECT_EQ(all(members::kTable).last().value(members::kName).toString(), "李小");
  // The member is still chosen after the No. Opening the window again loads the stored name, so
  // the change has to be typed once more.
  click(ownerWindow(), "编辑成员信息");
  typeInto(input(memberWindow(), "姓    名："), "李二");
  t.dialogs().expect(Box::Question, "家庭成员信息", "信息已修改，确定要保存吗？").expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(memberWindow(), "保存并退出");
  EXPECT_EQ(all(members::kTable).last().value(members::kName).toString(), "李二");
  EXPECT_EQ(column(ownerWindow()->members(), 1), (QStringList{"李四", "李二"}));
}

TEST_F(OwnerRegistrationTest, FreeTextListsTakeTypedValuesTheOthersOnlyTheirOwn) {
  open();
  const std::pair<const char*, QString> freeText[] = {
      {"籍贯：", members::kNativePlace}, {"与户主关系：", members::kRelation}, {"国籍：", members::kNationality}};
  for (const auto& [label, field] : freeText) {
    // The member window is never opened in this test; its inputs take values while hidden. The
    // value is read back by field name to show that the typed text would reach the record.
    typeInto(input(memberWindow(), label), "火星");
    EXPECT_EQ(memberWindow()->inputs()->value(field).toString(), "火星") << label;
  }
  for (const char* label : {"性别：", "文化程度：", "婚姻状况：", "职业：", "职称："}) {
    auto* list = inputAs<QComboBox>(memberWindow(), label);
    ASSERT_TRUE(list) << label;
    EXPECT_FALSE(list->isEditable()) << label;
  }
  EXPECT_EQ(inputAs<QComboBox>(memberWindow(), "文化程度：")->itemText(5), "高中/中专");
}

TEST_F(OwnerRegistrationTest, AnOwnerSavedOnAnotherWorkstationMeanwhileStaysOneOwnerWithOneHead) {
  // The other workstation: its own store connections and its own copy of the screen.
  auto dialogs = std::make_unique<RecordingDialogs>();
  // The reference is taken before the recorder is moved into the context, which owns it from then
  // on. It stays usable as long as `other` lives.
  RecordingDialogs& otherDialogs = *dialogs;
  // Both contexts work on the same folder, so what one saves the other can read, but each has its
  // own store, dialogs and clock.
  AppContext other(t.folder(), t.openSecondStore(2000), std::move(dialogs),
                   std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 22), QTime(10, 0))));
  open();
  chooseHouse(0);
  // This window is opened while the house is still free, so what it shows is out of date once the
  // other workstation has saved.
  click(w, "添加新业主");  // this workstation shows the house's owner list and a new owner
  fill(ownerWindow(), kOwner);
  {
    auto* there = qobject_cast<OwnerRegistration*>(other.screens().open(kTitle));
    ASSERT_TRUE(there);
    there->choice()->estateList()->setCurrentIndex(0);
    // No house is clicked there: choosing the building is enough for its first house, 东苑B1101, to
    // be used.
    there->choice()->buildingGrid()->setCurrentIndex(there->choice()->buildingGrid()->model()->index(0, 0));
    click(there, "添加新业主");
    fill(there->ownerWindow(), kOwner);
    // The different name shows later which of the two saves the stored owner comes from.
    typeInto(input(there->ownerWindow(), "业主姓名："), "甲");
    otherDialogs.expect(Box::Exclamation, kTitle, "数据保存完毕！");
    click(there->ownerWindow(), "确定保存业主信息");
    other.screens().closeAll();
    settle();
  }
  // Saved here afterwards: the owner saved there is changed, not doubled.
  click(ownerWindow(), "确定保存业主信息");
  ASSERT_EQ(all(owners::kTable).size(), 1);
  // The later save wins: 李四 replaces 甲 in the owner record, and the head's member record below is
  // renamed with it.
  EXPECT_EQ(all(owners::kTable)[0].value(owners::kName).toString(), "李四");
  const QVector<Record> people = all(members::kTable);
  ASSERT_EQ(people.size(), 1);
  EXPECT_EQ(people[0].value(members::kName).toString(), "李四");
  EXPECT_EQ(column(w->owners()), (QStringList{"东苑B1101"}));
  // And the house list here says the house is taken.
  clickHouse(0);
  t.dialogs().expect(Box::Exclamation, kTitle, "此房屋已住人！");
  click(w, "添加新业主");
  // This confirms that the box queued for the other workstation was really shown there, so its
  // save did succeed.
  EXPECT_TRUE(otherDialogs.allShown());
}

}  // namespace

// A close by the window manager (no close box, but its close key or menu) does what each
// window's own exit does: the owner and member windows are hidden, the chooser ends the screen.
TEST_F(OwnerRegistrationTest, AWindowManagerCloseDoesWhatTheWindowsExitDoes) {
  // The helper sends a window the close event a window manager would and then lets the pending
  // work finish, so the caller can check the result at once.
  auto closeByWindowManager = [](QWidget* window) {
    // The window system's close comes as a spontaneous event (sendEvent would clear the mark).
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::instance()->notify(window, &close);
    settle();  // the exit button pressed
    settle();  // a window it closed deleted
  };
  open();
  chooseHouse();
  saveNewOwner();
  openOwner();
  click(ownerWindow(), "添加成员信息");
  ASSERT_TRUE(memberWindow()->isVisible());
  closeByWindowManager(memberWindow());
  EXPECT_FALSE(memberWindow()->isVisible());
  // Closing the member window leaves the owner window open, while closing the owner window further
  // down takes the open member window with it.
  EXPECT_TRUE(ownerWindow()->isVisible());
  click(ownerWindow(), "添加成员信息");
  closeByWindowManager(ownerWindow());
  EXPECT_FALSE(ownerWindow()->isVisible());
  EXPECT_FALSE(memberWindow()->isVisible());
  click(w, "查看房屋详细信息");
  closeByWindowManager(w->houseList());
  EXPECT_FALSE(w->houseList()->isVisible());
  // The QPointer turns null when the screen is deleted, so it can be tested after the close, when
  // `w` itself can't be used.
  QPointer<OwnerRegistration> screen = w;
  closeByWindowManager(w);
  EXPECT_TRUE(screen.isNull());
  // `w` would otherwise go on pointing at the deleted screen.
  w = nullptr;
}
