#include "finance/charge_registration.h"

#include <gtest/gtest.h>

#include <QTest>

#include "data/store.h"
#include "forms/house_choice/house_choice.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;
using charges::Kind;

namespace {

const QString kHouse = "阳光小区1号楼1101";
const QString kBare = "阳光小区1号楼1102";    // an owner name, nobody moved in, no charges
const QString kNoOwner = "阳光小区1号楼1103";  // no owner name

class ChargeRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Store& s = t.store();
    ASSERT_TRUE(s.insert("tabxqinfo", {{"小区编号", "1"}, {"小区名称", "阳光小区"}}).ok());
    ASSERT_TRUE(s.insert("tabxqinfo", {{"小区编号", "2"}, {"小区名称", "月亮小区"}}).ok());
    ASSERT_TRUE(s.insert("tabdlinfo", {{"大楼编号", "11"}, {"大楼名称", "1号楼"}, {"所属区域", "阳光小区"}}).ok());
    for (const auto& [house, owner] : {std::pair{kHouse, "张三"}, {kBare, "李四"}, {kNoOwner, ""}})
      ASSERT_TRUE(s.insert("tabfwinfo", {{"房间编号", house}, {"大楼名称", "1号楼"}, {"房主姓名", QString::fromUtf8(owner)},
                                         {"建筑面积", 80.0}}).ok());
    ASSERT_TRUE(s.insert("tabyzinfo", {{"业主代号", kHouse}, {"购入房编号", kHouse}, {"是否进住", "已进住"},
                                       {"进住日期", QDate(2003, 3, 22)}}).ok());
    for (const auto& [item, rate] : {std::pair{"水费", 2.5}, {"采暖费", 3.0}, {"电费", 0.5}})
      ASSERT_TRUE(s.update("tabkmsd", equals("科目名称", QString::fromUtf8(item)), {{"费用标准", rate}}).ok());
  }
  ChargeRegistration& open() {
    screen = std::make_unique<ChargeRegistration>(t.ctx());
    screen->show();
    QComboBox* estates = screen->houseChoice()->estateList();
    estates->setCurrentIndex(estates->findText("阳光小区"));
    QTableView* b = screen->houseChoice()->buildingGrid();
    b->setCurrentIndex(b->model()->index(0, 0));
    return *screen;
  }
  void clickHouse(const QString& house) {
    QTableView* list = screen->houseChoice()->houseGrid();
    for (int r = 0; r < list->model()->rowCount(); ++r)
      if (list->model()->index(r, 0).data().toString() == house) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(r, 0)).center());
        return;
      }
    FAIL() << "no house " << house.toStdString();
  }
  ChargePage* page(Kind k) { return screen->page(k); }
  QString text(Kind k, const QString& caption) { return inputAs<QLineEdit>(page(k), caption)->text(); }
  void type(Kind k, const QString& caption, const QString& value) { typeInto(input(page(k), caption), value); }
  // The fee list's column of a field.
  QStringList feeColumn(const QString& field) {
    QAbstractItemModel* m = screen->feeList()->model();
    int c = 0;
    while (c < m->columnCount() && m->headerData(c, Qt::Horizontal).toString() != field) ++c;
    QStringList values;
    for (int r = 0; r < m->rowCount(); ++r) values << m->index(r, c).data().toString();
    return values;
  }
  void pay(Kind k) { QTest::mouseClick(page(k)->payButton(), Qt::LeftButton); }

  TestContext t;
  std::unique_ptr<ChargeRegistration> screen;
};

}  // namespace

TEST_F(ChargeRegistrationTest, OpensWithFivePagesEverythingIdle) {
  open();
  QStringList tabs;
  for (int i = 0; i < screen->pages()->count(); ++i) {
    tabs << screen->pages()->tabText(i);
    EXPECT_EQ(screen->pages()->widget(i)->toolTip(), "请先选择要交费的房间编号！");
  }
  EXPECT_EQ(tabs, (QStringList{"水费", "电费", "煤气费", "采暖费", "其它费用"}));
  EXPECT_EQ(screen->pages()->currentIndex(), 0);
  for (ChargePage* p : {page(Kind::Water), page(Kind::Heating), page(Kind::Other)}) {
    EXPECT_EQ(p->payButton()->text(), "交   费");
    EXPECT_FALSE(p->payButton()->isEnabled());
    EXPECT_FALSE(p->cancelButton()->isEnabled());
  }
  EXPECT_NE(button(screen.get(), "退出收费登记管理"), nullptr);
}

// First water charge of a house whose owner moved in on 2003-03-22: start date, previous 0,
// rate 2.5; reading 35 gives usage 35 and 87.50 due; saved as SB00001 in stored field order;
// the next entry starts on its end date with previous reading 35.
TEST_F(ChargeRegistrationTest, WaterChargeFromMoveInToTheNextPeriod) {
  open();
  clickHouse(kHouse);
  EXPECT_EQ(text(Kind::Water, "计费起始日期"), "03.22.03");
  EXPECT_EQ(text(Kind::Water, "上月读数"), "0.00");
  EXPECT_EQ(text(Kind::Water, "收费标准"), "2.50");
  EXPECT_EQ(text(Kind::Water, "户主姓名"), "张三");
  pay(Kind::Water);
  EXPECT_EQ(page(Kind::Water)->payButton()->text(), "保   存");
  EXPECT_TRUE(page(Kind::Water)->cancelButton()->isEnabled());
  type(Kind::Water, "本月读数", "35");
  EXPECT_EQ(text(Kind::Water, "使用数"), "35.00");
  EXPECT_EQ(text(Kind::Water, "应收金额"), "87.50");
  type(Kind::Water, "实收金额：", "87.5");
  type(Kind::Water, "计费终止日期", "04.30.03");
  click(page(Kind::Water), "保   存");
  EXPECT_EQ(page(Kind::Water)->payButton()->text(), "交   费");
  EXPECT_FALSE(input(page(Kind::Water), "本月读数")->isEnabled());
  EXPECT_EQ(feeColumn("水表编号"), QStringList{"SB00001"});

  const auto rows = t.store().select(Select("tabsmoney")).value();
  ASSERT_EQ(rows.size(), 1);
  const QVariantList stored{"SB00001", "张三", 2.5, QDate(2003, 3, 22), QDate(2003, 4, 30), 35.0, 0.0, 35.0, 87.5, 87.5, kHouse};
  for (int i = 0; i < stored.size(); ++i)
    EXPECT_EQ(rows[0].value(tableDef("tabsmoney").fieldAt(i).name), stored[i]) << i;

  pay(Kind::Water);
  EXPECT_EQ(text(Kind::Water, "计费起始日期"), "04.30.03");
  EXPECT_EQ(text(Kind::Water, "上月读数"), "35.00");
  EXPECT_EQ(text(Kind::Water, "计费终止日期"), "12.22.26");  // today
  click(page(Kind::Water), "取   消");
  EXPECT_EQ(t.store().count(Select("tabsmoney")).value(), 1);
}

// Heating: 80 x 3 = 240 due as soon as "交   费" is pressed; saved with CNF00001.
TEST_F(ChargeRegistrationTest, HeatingDueIsAreaTimesRateAtOnce) {
  open();
  clickHouse(kHouse);
  screen->pages()->setCurrentIndex(3);
  pay(Kind::Heating);
  EXPECT_EQ(text(Kind::Heating, "应收金额："), "240.00");
  EXPECT_EQ(text(Kind::Heating, "建筑面积："), "80.00");
  click(page(Kind::Heating), "保   存");
  auto row = t.store().first(Select("tabcnmoney")).value();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->value("采暖费编号").toString(), "CNF00001");
  EXPECT_EQ(row->value("应收金额").toDouble(), 240);
}

// A house without an owner name disables every "交   费"; one whose owner has not moved in
// and which has no charges gives "此房间未住进人！" and empty water and heating values.
TEST_F(ChargeRegistrationTest, HousesThatCannotBeChargedAsTheyShould) {
  open();
  clickHouse(kHouse);
  EXPECT_TRUE(page(Kind::Gas)->payButton()->isEnabled());
  clickHouse(kNoOwner);
  for (const charges::KindDef& k : charges::kinds()) EXPECT_FALSE(page(k.kind)->payButton()->isEnabled()) << k.page.toStdString();

  t.dialogs().expect(Box::Exclamation, "操作失败", "此房间未住进人！");
  clickHouse(kBare);
  EXPECT_TRUE(t.dialogs().allShown());
  EXPECT_EQ(text(Kind::Water, "户主姓名"), "");
  EXPECT_EQ(inputAs<DateBox>(page(Kind::Water), "计费起始日期")->date(), QDate());
  EXPECT_EQ(text(Kind::Water, "收费标准"), "0.00");
  EXPECT_EQ(text(Kind::Water, "上月读数"), "0.00");
  EXPECT_EQ(text(Kind::Heating, "收费标准："), "0.00");
  EXPECT_EQ(text(Kind::Heating, "建筑面积："), "0.00");
  EXPECT_EQ(text(Kind::Heating, "户主姓名："), "李四");
  // Activating the water page: its owner's name is empty, so its "交   费" is disabled.
  screen->pages()->setCurrentIndex(1);
  screen->pages()->setCurrentIndex(0);
  EXPECT_FALSE(page(Kind::Water)->payButton()->isEnabled());
}

// Choosing a house while the gas page is shown lists its water charges until a page is
// activated; then the page's own charges.
TEST_F(ChargeRegistrationTest, FeeListShowsWaterUntilAPageIsActivated) {
  ASSERT_TRUE(charges::record(t.store(), Kind::Water, {{"房间编号", kHouse}}).ok());
  ASSERT_TRUE(charges::record(t.store(), Kind::Gas, {{"房间编号", kHouse}}).ok());
  open();
  screen->pages()->setCurrentIndex(2);
  clickHouse(kHouse);
  EXPECT_EQ(feeColumn("水表编号"), QStringList{"SB00001"});
  screen->pages()->setCurrentIndex(1);
  screen->pages()->setCurrentIndex(2);
  EXPECT_EQ(feeColumn("煤气表编号"), QStringList{"MQB00001"});
}

// Other fees: the item list without the fixed items (水费附加 neither), sorted; choosing an item
// gives its rate and the move-in date; the typed amount due is stored with the trimmed item.
TEST_F(ChargeRegistrationTest, OtherFeeWithItsItemList) {
  for (const auto& [item, rate] : {std::pair{"停车费", 50.0}, {"水费附加", 1.0}, {"保洁费", 20.0}})
    ASSERT_TRUE(t.store().insert("tabkmsd", {{"科目名称", QString::fromUtf8(item)}, {"费用标准", rate}}).ok());
  open();
  clickHouse(kHouse);
  screen->pages()->setCurrentIndex(4);
  pay(Kind::Other);
  auto* items = inputAs<QComboBox>(page(Kind::Other), "科目名称：");
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->toolTip(), "如此列表中无想要收取的科目，请到系统数据设定中添加新的费用科目。");
  EXPECT_EQ(items->count(), 2);
  EXPECT_EQ(items->findText("水费附加"), -1);
  EXPECT_EQ(items->currentIndex(), -1);
  items->setCurrentIndex(items->findText("停车费"));
  emit items->activated(items->currentIndex());
  EXPECT_EQ(text(Kind::Other, "收费标准："), "50.00");
  EXPECT_EQ(text(Kind::Other, "计费起始日期"), "03.22.03");
  type(Kind::Other, "应收金额：", "150");
  click(page(Kind::Other), "保   存");
  auto row = t.store().first(Select("tabothermoney")).value();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->value("收费编号").toString(), "QTF00001");
  EXPECT_EQ(row->value("科目名称").toString(), "停车费");
  EXPECT_EQ(row->value("应收金额").toDouble(), 150);
}

// Choosing another house empties every page, the entry's inputs included: after an entry
// cancelled and after a charge saved, on each of the five pages, the next house shows none of
// the first house's readings, amounts, end date or item, only its own page values. The dates
// are captioned "计费起始日期" and "计费终止日期" on every page.
TEST_F(ChargeRegistrationTest, ChoosingAHouseEmptiesThePageAfterAnEntry) {
  const QString next = "阳光小区1号楼1104";
  Store& s = t.store();
  ASSERT_TRUE(s.insert("tabfwinfo", {{"房间编号", next}, {"大楼名称", "1号楼"}, {"房主姓名", "王五"}, {"建筑面积", 60.0}}).ok());
  ASSERT_TRUE(s.insert("tabyzinfo", {{"业主代号", next}, {"购入房编号", next}, {"是否进住", "已进住"},
                                     {"进住日期", QDate(2004, 5, 1)}}).ok());
  ASSERT_TRUE(s.insert("tabkmsd", {{"科目名称", "停车费"}, {"费用标准", 50.0}}).ok());
  for (const charges::KindDef& k : charges::kinds()) {
    for (const bool saved : {false, true}) {
      SCOPED_TRACE(k.page.toStdString() + (saved ? " saved" : " cancelled"));
      const Kind kind = k.kind;
      const QString colon = k.metered ? "" : "：";
      open();
      clickHouse(kHouse);
      screen->pages()->setCurrentIndex(int(kind));
      pay(kind);
      if (k.metered) type(kind, "本月读数", "35");
      if (kind == Kind::Other) {
        auto* items = inputAs<QComboBox>(page(kind), "科目名称：");
        ASSERT_NE(items, nullptr);
        items->setCurrentIndex(items->findText("停车费"));
        emit items->activated(items->currentIndex());
        type(kind, "应收金额：", "150");
      }
      type(kind, "实收金额：", "87.5");
      type(kind, "计费终止日期", "04.30.03");
      click(page(kind), saved ? "保   存" : "取   消");

      clickHouse(next);
      EXPECT_EQ(text(kind, "实收金额："), "0.00");
      EXPECT_EQ(text(kind, "应收金额" + colon), "0.00");
      EXPECT_EQ(inputAs<DateBox>(page(kind), "计费终止日期")->date(), QDate());
      if (k.metered) {
        EXPECT_EQ(text(kind, "本月读数"), "0.00");
        EXPECT_EQ(text(kind, "使用数"), "0.00");
        EXPECT_EQ(text(kind, "上月读数"), "0.00");
      }
      if (kind == Kind::Heating) {
        EXPECT_EQ(text(kind, "建筑面积："), "60.00");
      }
      if (kind == Kind::Other) {
        EXPECT_EQ(inputAs<QComboBox>(page(kind), "科目名称：")->currentIndex(), -1);
        EXPECT_EQ(text(kind, "收费标准："), "0.00");
        EXPECT_EQ(inputAs<DateBox>(page(kind), "计费起始日期")->date(), QDate());
      } else {
        EXPECT_EQ(text(kind, "计费起始日期"), "05.01.04");  // the move-in date of the next house
      }
      EXPECT_EQ(text(kind, "户主姓名" + colon), "王五");
    }
  }
}

// After another estate is chosen the house list is empty: "交   费" is disabled until a house
// of the new list is clicked; an entry already begun is still saved for its house.
TEST_F(ChargeRegistrationTest, AnotherEstateEndsTheHouseChoice) {
  open();
  clickHouse(kHouse);
  pay(Kind::Water);
  QComboBox* estates = screen->houseChoice()->estateList();
  estates->setCurrentIndex(estates->findText("月亮小区"));
  EXPECT_FALSE(screen->ownerChosen());
  EXPECT_FALSE(page(Kind::Gas)->payButton()->isEnabled());
  EXPECT_TRUE(page(Kind::Water)->payButton()->isEnabled());  // "保   存"
  click(page(Kind::Water), "保   存");
  EXPECT_FALSE(page(Kind::Water)->payButton()->isEnabled());
  EXPECT_EQ(t.store().count(Select("tabsmoney").where(equals("房间编号", kHouse))).value(), 1);
}

// The house keys are read whole in the house list: its key column fits the longest key of the
// building's list, widens for a building with longer keys, and leaves the owner's name in view.
TEST_F(ChargeRegistrationTest, HouseKeysAreNotClipped) {
  Store& s = t.store();
  const QString longKey = "阳光小区1号楼10101";
  ASSERT_TRUE(s.insert("tabfwinfo", {{"房间编号", longKey}, {"大楼名称", "1号楼"}, {"房主姓名", "欧阳明月"}}).ok());
  ASSERT_TRUE(s.insert("tabdlinfo", {{"大楼编号", "12"}, {"大楼名称", "阳光花园东区12号楼"}, {"所属区域", "阳光小区"}}).ok());
  const QString longerKey = "阳光小区阳光花园东区12号楼0101";
  ASSERT_TRUE(s.insert("tabfwinfo", {{"房间编号", longerKey}, {"大楼名称", "阳光花园东区12号楼"}, {"房主姓名", "王五"}}).ok());
  open();
  QTableView* list = screen->houseChoice()->houseGrid();
  const auto fits = [&](const QString& key) {
    // The text, the cell's margins and the grid line.
    return list->columnWidth(0) >= list->fontMetrics().horizontalAdvance(key) + 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
  };
  EXPECT_TRUE(fits(longKey)) << list->columnWidth(0);
  QTableView* b = screen->houseChoice()->buildingGrid();
  b->setCurrentIndex(b->model()->index(1, 0));
  ASSERT_EQ(list->model()->index(0, 0).data().toString(), longerKey);
  EXPECT_TRUE(fits(longerKey)) << list->columnWidth(0);
  EXPECT_LE(list->columnWidth(0), list->viewport()->width() - list->fontMetrics().horizontalAdvance("欧阳明月"));

  // The fee list's house column too, on every page.
  ASSERT_TRUE(s.insert("tabyzinfo", {{"业主代号", "Y2"}, {"购入房编号", longerKey}, {"是否进住", "已进住"}}).ok());
  ASSERT_TRUE(charges::record(s, Kind::Heating, {{charges::kHouse, longerKey}, {charges::kEnd, QDate(2003, 11, 15)}}).ok());
  clickHouse(longerKey);
  screen->pages()->setCurrentIndex(int(Kind::Heating));
  QTableView* fees = screen->feeList();
  ASSERT_EQ(feeColumn(charges::kHouse), QStringList{longerKey});
  int house = 0;
  while (fees->model()->headerData(house, Qt::Horizontal).toString() != charges::kHouse) ++house;
  EXPECT_GE(fees->columnWidth(house), fees->fontMetrics().horizontalAdvance(longerKey)) << fees->columnWidth(house);
}

// The boxes one types into hold as many digits as their fields and the two decimals a page
// shows, nothing more.
TEST_F(ChargeRegistrationTest, NumberBoxesHoldTheDigitsOfTheirFields) {
  open();
  struct Case {
    Kind kind;
    const char* caption;
    int digits;
  };
  for (const Case& c : {Case{Kind::Water, "本月读数", 8}, {Kind::Gas, "实收金额：", 5}, {Kind::Heating, "实收金额：", 5},
                        {Kind::Other, "应收金额：", 5}, {Kind::Other, "实收金额：", 5}}) {
    SCOPED_TRACE(c.caption);
    auto* box = inputAs<NumericBox>(page(c.kind), QString::fromUtf8(c.caption));
    ASSERT_TRUE(box);
    const auto accepts = [box](QString text) {
      int pos = 0;
      return box->validator()->validate(text, pos) == QValidator::Acceptable;
    };
    EXPECT_TRUE(accepts(QString(c.digits, QLatin1Char('9')) + ".99"));
    EXPECT_FALSE(accepts(QString(c.digits + 1, QLatin1Char('9'))));
    EXPECT_FALSE(accepts("1.999"));
  }
}
