// Typing into boxes that already show something, with the real pointer and keyboard under a
// window manager: number boxes showing zero or the program's fill, date boxes showing a date,
// and the owner and member windows' dates.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "data/store.h"
#include "finance/charge_registration.h"
#include "forms/house_choice/house_choice.h"
#include "forms/inputs/inputs.h"
#include "forms/record_editor/record_editor.h"
#include "residents/owner_registration.h"
#include "support/test_context.h"
#include "support/widgets.h"
#include "x11/screen_test.h"
#include "x11/x_session.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// The estate, building and room names joined without a separator. The same string serves as the
// house's number and as its owner's code, so it has to stay in step with the parts stored by
// addHouse().
const QString kHouse = "阳光小区1号楼1101";

class TypingTest : public XScreenTest {
 protected:
  // A click of the pointer between the digits of a box, as a user aims at it.
  static void clickMiddle(QLineEdit* box) {
    x::click(box, box->rect().center());

    // The click travels through the X server and arrives later, so keys sent before the focus is
    // there would land in another box. A failure here leaves only this helper, and the calling
    // test goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 3000));
  }
  // A command button by its caption, however the screen spaces it ("添加", "添 加").
  static QAbstractButton* command(QWidget* window, const QString& caption) {
    // Spaces are removed from the button's text and not from the wanted caption, so callers pass
    // "添加" without spaces. Hidden buttons are passed over, and the first visible match wins.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
      if (b->isVisible() && plainCaption(b->text()).remove(QLatin1Char(' ')) == caption) return b;
    ADD_FAILURE() << "no button " << caption.toStdString();
    return nullptr;
  }
  // A charge page's box by its caption, written with or without the colon.
  template <class T>
  static T* pageBox(QWidget* page, const QString& caption) {
    // The caption is tried as given first, then with the full-width colon added. A box found
    // neither way is recorded as a failure and returned as null, so callers check it before use.
    T* box = inputAs<T>(page, caption);
    if (!box) box = inputAs<T>(page, caption + QStringLiteral("："));
    EXPECT_TRUE(box) << caption.toStdString();
    return box;
  }
  static bool shows(QLineEdit* box, const QString& text) {
    // The text must match exactly, so "87.5" does not pass for "87.50". Polling gives queued key
    // events up to three seconds to arrive, and a null box counts as not showing the text.
    return box && QTest::qWaitFor([&] { return box->text() == text; }, 3000);
  }
  // The three tables are tied together by names: the building names its estate, and the house
  // names both. The area of 80.0 matters too, since the heating charge is worked out from it. Call
  // this before opening a screen that lists houses.
  void addHouse() {
    Store& s = t.store();
    ASSERT_TRUE(s.insert("tabxqinfo", {{"小区编号", "1"}, {"小区名称", "阳光小区"}}).ok());
    ASSERT_TRUE(s.insert("tabdlinfo", {{"大楼编号", "11"}, {"大楼名称", "1号楼"}, {"所属区域", "阳光小区"}}).ok());
    ASSERT_TRUE(s.insert("tabfwinfo", {{"房间编号", kHouse}, {"小区名称", "阳光小区"}, {"大楼名称", "1号楼"},
                                       {"房间号码", "1101"}, {"房主姓名", "张三"}, {"建筑面积", 80.0}}).ok());
  }

};

TEST_F(TypingTest, AClickIntoAZeroRateThenTypingStoresTheTypedRate) {
  auto* items = open("费用科目及费用标准设定");
  ASSERT_TRUE(items);
  auto* rate = inputAs<QLineEdit>(items, "收费标准：");
  // Compared as a number, so the test does not depend on how many decimals the zero is shown with.
  ASSERT_TRUE(rate && rate->text().toDouble() == 0.0) << rate->text().toStdString();
  clickMiddle(rate);
  x::type("2.5");
  ASSERT_TRUE(shows(rate, "2.5")) << rate->text().toStdString();
  // Return is what hands the typed rate over for storing; until then the test has only seen it in
  // the box.
  x::key("Return");
  auto stored = t.store().first(Select("tabkmsd").where(equals("科目名称", "水费")));
  ASSERT_TRUE(QTest::qWaitFor([&] {
    // The row is read afresh on each poll, because the value fetched before the wait may still
    // hold the old rate.
    stored = t.store().first(Select("tabkmsd").where(equals("科目名称", "水费")));
    return stored.ok() && stored.value() && stored.value()->value("费用标准").toDouble() == 2.5;
  }, 3000)) << stored.value()->value("费用标准").toDouble();

}

TEST_F(TypingTest, ThePermitsAmountsTakeTheTypedNumberAfterAClick) {
  auto* permits = qobject_cast<RecordEditor*>(open("装修信息登记"));
  ASSERT_TRUE(permits);
  QAbstractButton* add = command(permits, "添加");
  ASSERT_TRUE(add);
  x::click(add);
  ASSERT_TRUE(QTest::qWaitFor([&] { return permits->editing(); }, 3000));
  // The captions are looked up with their inner spaces exactly as the screen writes them.
  for (const char* caption : {"预    算：", "装修押金：", "装修管理费："}) {
    auto* amount = inputAs<NumericBox>(permits, QString::fromUtf8(caption));
    ASSERT_TRUE(amount) << caption;
    clickMiddle(amount);
    x::type("8000");
    EXPECT_TRUE(shows(amount, "8000")) << caption << ' ' << amount->text().toStdString();
    // The text alone would not prove that the box reads its own digits as a number, so the value
    // is checked as well.
    EXPECT_EQ(amount->value(), 8000.0) << caption;
  }
}

// Right after "交   费" the digits typed are the reading (water) or the end date (heating,
// where the area is given); a click into the amount paid (0.00) then takes the amount.
TEST_F(TypingTest, TypingRightAfterPayIsTakenAndTheAmountPaidTakesATypedAmountAfterAClick) {
  addHouse();
  // The house needs an owner who has moved in before charges are tried on it. The owner's code is
  // the house number itself.
  ASSERT_TRUE(t.store().insert("tabyzinfo", {{"业主代号", kHouse}, {"购入房编号", kHouse}, {"是否进住", "已进住"},
                                             {"进住日期", QDate(2003, 3, 22)}}).ok());
  // The rates make the sums below predictable: 35 units of water at 2.5 come to 87.50, and 80.0 of
  // area at 3.0 comes to 240.00. They are set before the screen opens.
  for (const auto& [item, rate] : {std::pair{"水费", 2.5}, {"采暖费", 3.0}})
    ASSERT_TRUE(t.store().update("tabkmsd", equals("科目名称", QString::fromUtf8(item)), {{"费用标准", rate}}).ok());
  auto* screen = qobject_cast<ChargeRegistration*>(open("收费登记管理"));
  ASSERT_TRUE(screen);
  QComboBox* estates = screen->houseChoice()->estateList();
  estates->setCurrentIndex(estates->findText("阳光小区"));
  QTableView* buildings = screen->houseChoice()->buildingGrid();
  buildings->setCurrentIndex(buildings->model()->index(0, 0));
  QTableView* houses = screen->houseChoice()->houseGrid();
  // The house list follows the chosen building, so its single row is awaited before its position
  // is used for the click.
  ASSERT_TRUE(QTest::qWaitFor([&] { return houses->model()->rowCount() == 1; }, 3000));
  // visualRect() gives viewport coordinates, so the click is aimed at the viewport and not at the
  // table, whose headers would shift the point.
  x::click(houses->viewport(), houses->visualRect(houses->model()->index(0, 0)).center());

  ChargePage* water = screen->page(charges::Kind::Water);
  ASSERT_TRUE(QTest::qWaitFor([&] { return water->payButton()->isEnabled(); }, 3000));
  x::click(water->payButton());
  auto* reading = pageBox<NumericBox>(water, "本月读数");
  // No click is made on the reading box: pressing the pay button must bring the focus there by
  // itself, or the digits would go elsewhere.
  ASSERT_TRUE(reading && QTest::qWaitFor([&] { return reading->hasFocus(); }, 3000));
  x::type("35");
  EXPECT_TRUE(shows(reading, "35")) << reading->text().toStdString();
  // The amount due follows the reading as it is typed, 35 × 2.5 = 87.50, with nothing saved yet.
  EXPECT_TRUE(shows(pageBox<QLineEdit>(water, "应收金额"), "87.50"));
  auto* paid = pageBox<NumericBox>(water, "实收金额");
  ASSERT_TRUE(paid);
  clickMiddle(paid);
  x::type("87.5");
  EXPECT_TRUE(shows(paid, "87.5")) << paid->text().toStdString();
  // The water entry is given up before the heating page is used, so no payment is left open behind
  // it.
  x::click(water->cancelButton());

  screen->pages()->setCurrentWidget(screen->page(charges::Kind::Heating));
  ChargePage* heating = screen->page(charges::Kind::Heating);
  ASSERT_TRUE(QTest::qWaitFor([&] { return heating->payButton()->isEnabled(); }, 3000));
  x::click(heating->payButton());
  // Nothing has been typed on this page yet: the area and the rate alone give 80.0 × 3.0 = 240.00.
  EXPECT_TRUE(shows(pageBox<QLineEdit>(heating, "应收金额"), "240.00"));
  auto* end = pageBox<DateBox>(heating, "计费终止日期");
  ASSERT_TRUE(end && QTest::qWaitFor([&] { return end->hasFocus(); }, 3000));
  // Only digits are sent and the box supplies the points, so 043003 becomes 04.30.03, month first.
  x::type("043003");
  EXPECT_TRUE(shows(end, "04.30.03")) << end->text().toStdString();
  auto* heatingPaid = pageBox<NumericBox>(heating, "实收金额");
  ASSERT_TRUE(heatingPaid);
  clickMiddle(heatingPaid);
  x::type("240");
  EXPECT_TRUE(shows(heatingPaid, "240")) << heatingPaid->text().toStdString();
  x::click(heating->cancelButton());
}

// A date box showing a date, clicked in its middle, fills from its first position.
TEST_F(TypingTest, AClickIntoAShownDateThenTypingTakesTheTypedDate) {
  // The two screens entered through "修改" need a record to change, with a date in it. The guard
  // roster is entered through "添加" and gets no row here.
  ASSERT_TRUE(t.store().insert("tabtsinfo", {{"投诉编号", "TS00001"}, {"投诉人", "王五"}, {"投诉时间", QDate(2026, 12, 1)}}).ok());
  ASSERT_TRUE(t.store().insert("tabwxinfo", {{"维修编号", "WX00001"}, {"开工时间", QDate(2026, 12, 1)}}).ok());
  const struct {
    const char* screen;
    const char* caption;
    const char* command;
  } cases[] = {{"保安排班管理", "日期：", "添加"}, {"小区投诉登记", "投诉时间：", "修改"}, {"维修信息登记", "时间从：", "修改"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    auto* editor = qobject_cast<RecordEditor*>(open(QString::fromUtf8(c.screen)));
    ASSERT_TRUE(editor);
    QAbstractButton* start = command(editor, QString::fromUtf8(c.command));
    ASSERT_TRUE(start);
    x::click(start);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->editing(); }, 3000));
    auto* date = inputAs<DateBox>(editor, QString::fromUtf8(c.caption));
    ASSERT_TRUE(date);
    // The case is about typing over a date, so an empty box would make the rest of the loop prove
    // nothing.
    ASSERT_TRUE(date->date() && date->date()->isValid()) << date->text().toStdString();  // a date is shown
    clickMiddle(date);
    x::type("04.01.03");
    EXPECT_TRUE(shows(date, "04.01.03")) << date->text().toStdString();
    // The two-digit year 03 has to be read as 2003, which the shown text cannot tell.
    EXPECT_EQ(date->date(), std::optional(QDate(2003, 4, 1)));
    // Each screen is closed and its pending events are handled before the next one opens, so that
    // its window cannot take the following clicks or keys.
    editor->close();
    settle();
  }
}

// The owner window's four dates and a member's date of birth, typed after a click with points
// or without; a date that cannot be one is refused with the program's message.
class OwnerDatesTest : public TypingTest {
 protected:
  // This second house already has an owner, which leaves kHouse free for the owner the tests add.
  static inline const QString kOwned = "阳光小区1号楼1102";  // an owner and the household's head

  void SetUp() override {
    // The base part comes first because it shows the main window that owns the screens. The
    // records follow, and the owner screen opens last so that it finds them. A fatal failure
    // during set-up keeps the test body from running.
    TypingTest::SetUp();
    addHouse();
    Store& s = t.store();
    ASSERT_TRUE(s.insert("tabfwinfo", {{"房间编号", kOwned}, {"小区名称", "阳光小区"}, {"大楼名称", "1号楼"}, {"房间号码", "1102"}}).ok());
    ASSERT_TRUE(s.insert(owners::kTable, {{owners::kCode, kOwned}, {owners::kHouse, kOwned}, {owners::kName, "赵六"},
                                          {owners::kEstate, "阳光小区"}, {owners::kBuilding, "1号楼"}, {owners::kRoom, "1102"}}).ok());
    ASSERT_TRUE(s.insert("tabrkinfo", {{"人口编号", "RK00001"}, {"姓名", "赵六"}, {"成员代号", "1"}, {"与户主关系", "户主"},
                                       {"房间编号", kOwned}}).ok());
    w = qobject_cast<OwnerRegistration*>(open("业主信息登记"));
    ASSERT_TRUE(w);
    QComboBox* estates = w->choice()->estateList();
    estates->setCurrentIndex(estates->findText("阳光小区"));
    w->choice()->buildingGrid()->setCurrentIndex(w->choice()->buildingGrid()->model()->index(0, 0));
    // Choosing the building leaves its first house, 1101, as the chosen one without a click.
    // addOwner() relies on this, and owner() later looks for the new record under that house's
    // number.
    ASSERT_EQ(w->choice()->model()->house(), kHouse);
  }
  void addOwner() {
    x::click(button(w, "添加新业主"));
    // A failure here returns to the test without stopping it, which is why callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(x::waitActive(w->ownerWindow()));
  }
  // Clicks into the date box of the caption and types the keys; waits until it shows `shown`.
  DateBox* typeDate(QWidget* window, const QString& caption, const QString& keys, const QString& shown) {
    // A missing box gives null, while a wrong text is recorded as a failure and the box is still
    // returned. Callers that cannot go on after a missing box assert the result.
    auto* box = inputAs<DateBox>(window, caption);
    EXPECT_TRUE(box) << caption.toStdString();
    if (!box) return nullptr;
    clickMiddle(box);
    x::type(keys);
    EXPECT_TRUE(shows(box, shown)) << caption.toStdString() << ": " << box->text().toStdString();
    return box;
  }
  // Fills what the save asks for apart from the dates, which it leaves alone, so it may run before
  // or after typeDate(). The owner window must already be open.
  void fillRequired() {
    for (const auto& [caption, value] : {std::pair{"业主姓名：", "李四"}, {"合同书编号：", "HT1"}, {"协议书编号：", "XY1"},
                                         {"证件号码：", "2201"}, {"传    呼：", "88"}, {"联系地址：", "长街1号"}})
      typeInto(input(w->ownerWindow(), QString::fromUtf8(caption)), QString::fromUtf8(value));
    inputAs<QComboBox>(w->ownerWindow(), "证件名称：")->setCurrentIndex(0);
    inputAs<QComboBox>(w->ownerWindow(), "是否进住：")->setCurrentIndex(0);
  }
  // The result is dereferenced without a check, so call this only once the save has been
  // confirmed.
  Record owner() { return *t.store().first(Select(owners::kTable).where(equals(owners::kCode, kHouse))).value(); }

  OwnerRegistration* w = nullptr;
};

TEST_F(OwnerDatesTest, DatesTypedWithOrWithoutPointsAreStoredAsTyped) {
  ASSERT_NO_FATAL_FAILURE(addOwner());
  OwnerWindow* o = w->ownerWindow();
  // Each caption is paired with the store field its date must end up in, so a date saved under a
  // neighbouring field's name is noticed as a missing one.
  const std::pair<const char*, QString> dates[] = {{"签约日期：", owners::kSigned},
                                                   {"进住起始日期：", owners::kOccupancyStart},
                                                   {"进住日期：", owners::kMovedIn},
                                                   {"进住截止日期：", owners::kOccupancyEnd}};
  // The flag flips after each date: the first and third are typed as 04.15.03, the second and
  // fourth as 041503. Both ways must show and store the same day.
  bool withPoints = true;
  for (const auto& [caption, field] : dates) {
    ASSERT_TRUE(typeDate(o, QString::fromUtf8(caption), withPoints ? "04.15.03" : "041503", "04.15.03"));
    withPoints = !withPoints;
  }
  fillRequired();
  // The expected message is registered before the click, since the save may show it as soon as the
  // click arrives.
  t.dialogs().expect(Box::Exclamation, "业主信息登记", "数据保存完毕！");
  x::click(button(o, "确定保存业主信息"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return t.dialogs().allShown(); }, 3000));
  const Record saved = owner();
  for (const auto& [caption, field] : dates) EXPECT_EQ(saved.value(field).toDate(), QDate(2003, 4, 15)) << caption;
}

// The calendar beside a date box, for the mouse: it opens at the date shown, and the day taken
// there (by a click, or the arrows and Enter) is the box's date.
TEST_F(OwnerDatesTest, TheCalendarBesideADateGivesTheDayTakenThere) {
  ASSERT_NO_FATAL_FAILURE(addOwner());
  auto* box = inputAs<DateBox>(w->ownerWindow(), "进住日期：");
  // The box already holds 22 March 2003 when the window opens, which is the day the calendar has
  // to start from.
  ASSERT_TRUE(box && box->date() == std::optional(QDate(2003, 3, 22)));
  QToolButton* calendarButton = box->parentWidget()->findChild<QToolButton*>();
  ASSERT_TRUE(calendarButton);
  x::click(calendarButton);
  QCalendarWidget* calendar = nullptr;
  // The calendar is searched for again on each poll, as it need not exist until the click has been
  // handled. The lambda also stores what it finds for the lines below.
  ASSERT_TRUE(QTest::qWaitFor([&] { return (calendar = calendarButton->findChild<QCalendarWidget*>()) && calendar->isVisible(); }, 3000));
  EXPECT_EQ(calendar->selectedDate(), QDate(2003, 3, 22));
  // Real keys go to the active window, so the calendar's window must have become active before
  // they are sent.
  ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->window()->isActiveWindow(); }, 3000));
  // Right moves the selection one day on, from the 22nd to the 23rd, and Return takes it into the
  // box.
  x::key("Right");
  x::key("Return");
  ASSERT_TRUE(QTest::qWaitFor([&] { return box->date() == std::optional(QDate(2003, 3, 23)); }, 3000)) << box->text().toStdString();
}

TEST_F(OwnerDatesTest, AMembersDateOfBirthIsStoredAsTyped) {
  QTableView* grid = w->ownerGrid();
  // Only the owner of 1102 is stored, so the single row must be that one.
  ASSERT_EQ(grid->model()->rowCount(), 1);
  x::click(grid->viewport(), grid->visualRect(grid->model()->index(0, 0)).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->chosenOwner() == kOwned; }, 3000));
  x::click(button(w, "修改业主信息"));
  ASSERT_TRUE(x::waitActive(w->ownerWindow()));
  // Both spellings are run through the same owner window, each adding its own member of the same
  // name.
  for (const char* keys : {"04.15.03", "041503"}) {
    SCOPED_TRACE(keys);
    x::click(button(w->ownerWindow(), "添加成员信息"));
    MemberWindow* m = w->ownerWindow()->memberWindow();
    ASSERT_TRUE(x::waitActive(m));
    for (const auto& [caption, value] : {std::pair{"姓    名：", "赵小"}, {"与户主关系：", "子女"}, {"家庭住址：", "长街1号"}, {"户口所在地：", "长春"}})
      typeInto(input(m, QString::fromUtf8(caption)), QString::fromUtf8(value));
    inputAs<QComboBox>(m, "性别：")->setCurrentIndex(0);
    ASSERT_TRUE(typeDate(m, "出生日期：", keys, "04.15.03"));
    x::click(button(m, "保存并退出"));
    // The member window has to be gone before the next round clicks the owner window's button
    // again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m->isVisible(); }, 3000));
  }
  const auto born = t.store().select(Select("tabrkinfo").where(equals("姓名", "赵小")));
  // Two rows, one for each spelling. The household's head has another name and is not counted.
  ASSERT_EQ(born.value().size(), 2);
  for (const Record& r : born.value()) EXPECT_EQ(r.value("出生日期").toDate(), QDate(2003, 4, 15));
}

TEST_F(OwnerDatesTest, AnImpossibleDateIsRefusedAndNothingIsStored) {
  ASSERT_NO_FATAL_FAILURE(addOwner());
  OwnerWindow* o = w->ownerWindow();
  fillRequired();
  // The box accepts the digits and shows them as a date although February has no 30th day; the
  // refusal comes only with the save.
  DateBox* box = typeDate(o, "进住起始日期：", "023003", "02.30.03");  // 30 February
  ASSERT_TRUE(box);
  // The message names the field by its caption without the colon.
  t.dialogs().expect(Box::Exclamation, "操作失败", "“进住起始日期”不是有效的日期，请按“月.日.年”输入，例如 03.22.03。");
  x::click(button(o, "确定保存业主信息"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return t.dialogs().allShown(); }, 3000));
  EXPECT_EQ(t.store().count(Select(owners::kTable)).value(), 1);  // only the owner there before
  EXPECT_TRUE(o->isVisible());
  EXPECT_EQ(box->text(), "02.30.03");  // what was typed stays, to be corrected
}

}  // namespace
