// 小区资源统计: choosing buildings of an estate, the three analyses with their stored counts
// and pie charts, and the messages that leave the last analysis as it was.
#include <gtest/gtest.h>

#include <QChart>
#include <QComboBox>
#include <QLegend>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "data/store.h"
#include "manager/estate_statistics.h"
#include "manager/proportion_chart.h"
#include "registers/statistics.h"
#include "support/server_pass.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;
using statistics::Slice;

namespace {

const QString kTitle = QStringLiteral("小区资源统计");

// What the chart shows: the title and each slice's label and value.
struct Drawing {
  QString title;
  QVector<std::pair<QString, qreal>> slices;
  bool operator==(const Drawing&) const = default;
};

class EstateStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Store& s = t.store();
    for (const char* e : {"东苑", "西苑", "空苑"}) ASSERT_TRUE(s.insert("tabxqinfo", {{"小区编号", e}, {"小区名称", e}}).ok());
    // 西苑 has a B1 of its own, stored after 东苑's; B3 has neither houses nor residents.
    for (const auto& [number, name, estate, head] : {std::tuple{"D1", "B1", "东苑", "张工"}, {"D2", "B2", "东苑", "李工"},
                                                     {"D3", "B3", "东苑", ""}, {"X1", "B1", "西苑", "王工"}, {"X2", "W1", "西苑", "赵工"}})
      ASSERT_TRUE(s.insert("tabdlinfo", {{"大楼编号", number}, {"大楼名称", name}, {"所属区域", estate}, {"负责人", head}}).ok());
    // 10 houses in B1 and B2, 4 of them with an owner; W1 is all free.
    for (const auto& [building, count, taken] : {std::tuple{"B1", 6, 2}, {"B2", 4, 2}, {"W1", 3, 0}})
      for (int i = 0; i < count; ++i)
        ASSERT_TRUE(s.insert("tabfwinfo", {{"房间编号", QString(building) + QString::number(i)}, {"大楼名称", building},
                                           {"是否空闲", i >= taken}}).ok());
    // Only men live in B1 and B2.
    for (const auto& [building, sex] : {std::pair{"B1", "男"}, {"B1", "男"}, {"B1", "男"}, {"B2", "男"}, {"B2", "男"}, {"W1", "女"}})
      ASSERT_TRUE(s.insertNumbered("tabrkinfo", {{"大楼名称", building}, {"性别", sex}}, "RK").ok());
    for (const char* state : {"维修中", "谈判中", "施工中", "谈判中", "已解决", "谈判中", "维修中"})
      ASSERT_TRUE(s.insertNumbered("tabtsinfo", {{"投诉状况", state}}, "TS").ok());
    screen = new EstateStatistics(t.ctx());
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    settle();
  }
  void TearDown() override {
    if (screen) screen->close();
    settle();
  }

  template <class T>
  T* named(const QString& name) {
    for (T* w : screen->findChildren<T*>())
      if (w->accessibleName() == name) return w;
    ADD_FAILURE() << "no widget " << name.toStdString();
    return nullptr;
  }
  QComboBox* estates() { return named<QComboBox>("小区列表："); }
  QTableView* buildings() { return named<QTableView>("区内楼房列表："); }
  QTreeWidget* chosen() { return named<QTreeWidget>("被选中楼房："); }
  QComboBox* kind() { return named<QComboBox>("比例图种类"); }
  QString formula() { return inputAs<QLineEdit>(screen, "比例公式：")->text(); }

  void chooseEstate(const QString& name) { estates()->setCurrentIndex(estates()->findText(name)); }
  void selectBuildings(std::initializer_list<int> rows) {
    QItemSelection s;
    for (int r : rows) s.select(buildings()->model()->index(r, 0), buildings()->model()->index(r, 1));
    buildings()->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
  }
  void selectChosen(std::initializer_list<int> rows) {
    chosen()->clearSelection();
    for (int r : rows) chosen()->topLevelItem(r)->setSelected(true);
  }
  // A double click as the window system delivers it: press, release, double click, release.
  static void doubleClick(QAbstractItemView* view, QPoint at) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
  }
  QStringList chosenRows() {
    QStringList out;
    for (int i = 0; i < chosen()->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = chosen()->topLevelItem(i);
      out << item->text(0) + "|" + item->text(1) + "|" + item->text(2);
    }
    return out;
  }
  QStringList column(QAbstractItemModel* m, int c) {
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
    return out;
  }
  QStringList headers(QAbstractItemModel* m) {
    QStringList out;
    for (int c = 0; c < m->columnCount(); ++c) out << m->headerData(c, Qt::Horizontal).toString();
    return out;
  }
  // The chosen estate's buildings at these rows chosen with "加 入".
  void choose(const QString& estate, std::initializer_list<int> rows) {
    chooseEstate(estate);
    selectBuildings(rows);
    click(screen, "加 入");
  }
  void analyse(const QString& kindText) {
    typeInto(kind(), kindText);
    click(screen, "开始分析信息");
  }
  Drawing drawing() {
    Drawing d{screen->chart()->chart()->title(), {}};
    for (QPieSlice* s : screen->chart()->series()->slices()) d.slices.push_back({s->label(), s->value()});
    return d;
  }
  QVector<Slice> stored(const statistics::Table& table) { return statistics::slices(t.store(), table).value(); }

  TestContext t;
  QPointer<EstateStatistics> screen;
};

TEST_F(EstateStatisticsTest, OpensWithNothingChosenAndTheChartHidden) {
  EXPECT_EQ(screen->windowTitle(), kTitle);
  EXPECT_EQ(estates()->count(), 3);
  EXPECT_EQ(estates()->currentIndex(), -1);
  EXPECT_EQ(buildings()->model()->rowCount(), 0);
  EXPECT_EQ(buildings()->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(chosen()->topLevelItemCount(), 0);
  EXPECT_EQ(headers(chosen()->model()), (QStringList{"大楼名称", "大楼编号", "负责人"}));
  EXPECT_EQ(chosen()->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_FALSE(screen->chart()->isVisible());
  EXPECT_EQ(kind()->currentText(), "房产资源比例图");
  EXPECT_EQ(column(kind()->model(), 0), (QStringList{"房产资源比例图", "小区人口比例图", "投诉状态比例图"}));
  EXPECT_TRUE(kind()->isEditable());
  EXPECT_EQ(formula(), "");
  for (const char* caption : {"去 除", "开始分析信息"}) EXPECT_TRUE(button(screen, caption));
  click(screen, "关闭小区资源统计窗口");
  settle();
  EXPECT_TRUE(screen.isNull());
}

TEST_F(EstateStatisticsTest, AnEstateListsItsBuildingsAndEmptiesTheChosenList) {
  choose("东苑", {0});
  EXPECT_EQ(column(buildings()->model(), 0), (QStringList{"B1", "B2", "B3"}));
  EXPECT_EQ(column(buildings()->model(), 1), (QStringList{"张工", "李工", ""}));
  EXPECT_EQ(headers(buildings()->model()), (QStringList{"大楼名称", "负责人"}));
  EXPECT_EQ(chosenRows(), (QStringList{"B1|D1|张工"}));

  chooseEstate("西苑");
  EXPECT_TRUE(chosenRows().isEmpty());
  EXPECT_EQ(column(buildings()->model(), 0), (QStringList{"B1", "W1"}));
  // Number and person in charge come from the first building of the name, 东苑's B1.
  selectBuildings({0, 1});
  click(screen, "加 入");
  EXPECT_EQ(chosenRows(), (QStringList{"B1|D1|张工", "W1|X2|赵工"}));

  t.dialogs().expect(Box::Exclamation, "操作失败", "请先生成大楼信息！");
  chooseEstate("空苑");
  EXPECT_TRUE(t.dialogs().allShown());
  EXPECT_EQ(buildings()->model()->rowCount(), 0);
  EXPECT_TRUE(chosenRows().isEmpty());
}

TEST_F(EstateStatisticsTest, AddingStopsAtTheFirstBuildingChosenAlreadyAndRemovingTakesEverySelectedRow) {
  choose("东苑", {1});
  choose("东苑", {1});  // the same building again: still one row
  EXPECT_EQ(chosenRows(), (QStringList{"B2|D2|李工"}));
  // B1 is added, B2 is chosen already: the adding stops there and B3 is not added.
  selectBuildings({2, 0, 1});
  click(screen, "加 入");
  EXPECT_EQ(chosenRows(), (QStringList{"B2|D2|李工", "B1|D1|张工"}));

  // A double click on a row of no selection adds that row.
  QTableView* grid = buildings();
  grid->clearSelection();
  doubleClick(grid, grid->visualRect(grid->model()->index(2, 0)).center());
  EXPECT_EQ(chosenRows(), (QStringList{"B2|D2|李工", "B1|D1|张工", "B3|D3|"}));

  selectChosen({0, 2});
  click(screen, "去 除");
  EXPECT_EQ(chosenRows(), (QStringList{"B1|D1|张工"}));
  QTreeWidget* list = chosen();
  doubleClick(list, list->visualItemRect(list->topLevelItem(0)).center());
  EXPECT_TRUE(chosenRows().isEmpty());
  // A removed building can be added again.
  choose("东苑", {1, 0});
  EXPECT_EQ(chosenRows(), (QStringList{"B1|D1|张工", "B2|D2|李工"}));
}

TEST_F(EstateStatisticsTest, HouseChartOfTheChosenBuildings) {
  choose("东苑", {0, 1});
  click(screen, "开始分析信息");
  EXPECT_EQ(stored(statistics::kHouses), (QVector<Slice>{{"已签约", 4}, {"未签约", 6}}));
  EXPECT_TRUE(screen->chart()->isVisible());
  EXPECT_EQ(drawing(), (Drawing{"房产资源比例图", {{"已签约 4 (40.0%)", 4}, {"未签约 6 (60.0%)", 6}}}));
  EXPECT_TRUE(screen->chart()->chart()->legend()->isVisible());
  EXPECT_EQ(formula(), "已签约、未签约房间数各占总房间数的百分比");
}

TEST_F(EstateStatisticsTest, ResidentChartWithOnlyMenHasASingleSlice) {
  choose("东苑", {0, 1, 2});  // B3 has nobody: the others count
  analyse("小区人口比例图");
  EXPECT_EQ(stored(statistics::kResidents), (QVector<Slice>{{"男", 5}, {"女", 0}}));
  EXPECT_EQ(drawing(), (Drawing{"小区人口比例图", {{"男 5 (100.0%)", 5}, {"女 0 (0.0%)", 0}}}));
  const auto slices = screen->chart()->series()->slices();
  EXPECT_TRUE(slices[0]->isLabelVisible());
  EXPECT_FALSE(slices[1]->isLabelVisible());  // no area: its label would cover the other's
  EXPECT_EQ(formula(), "男女人口各占总人口的百分比");
}

TEST_F(EstateStatisticsTest, ComplaintChartCountsEveryComplaintWithNothingChosen) {
  analyse("  投诉状态比例图 ");  // typed, with blanks around
  EXPECT_EQ(stored(statistics::kComplaints), (QVector<Slice>{{"维修中", 2}, {"施工中", 1}, {"谈判中", 3}}));
  EXPECT_EQ(drawing(), (Drawing{"投诉状态比例图", {{"维修中 2 (33.3%)", 2}, {"施工中 1 (16.7%)", 1}, {"谈判中 3 (50.0%)", 3}}}));
  EXPECT_EQ(formula(), "各个投诉状态占总投诉数的百分比");
}

// Each analysis that ends in a message (or in nothing, for a text of no chart) leaves the
// stored counts, the chart and the formula of the analysis before.
TEST_F(EstateStatisticsTest, AnAnalysisEndingInAMessageLeavesTheLastCountsAndDrawing) {
  struct Case {
    const char* kind;
    std::initializer_list<int> buildings;  // rows of 东苑's buildings chosen
    const char* title;                     // nullptr: no box
    const char* text;
  };
  const Case cases[] = {
      {"房产资源比例图", {}, "房产资源比例图", "请选择要统计的大楼名称！"},
      {"小区人口比例图", {}, "小区人口比例图", "请选择要统计的大楼名称！"},
      {"房产资源比例图", {2}, "操作失败", "请先生成房屋信息！"},
      {"小区人口比例图", {2}, "操作失败", "此大楼无人入住！"},
      {"房屋比例图", {0}, nullptr, nullptr},
  };
  choose("东苑", {0, 1});
  analyse("小区人口比例图");
  analyse("房产资源比例图");
  const Drawing before = drawing();
  const QString formulaBefore = formula();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + std::string(" ") + (c.text ? c.text : "no box"));
    chooseEstate("西苑");
    chooseEstate("东苑");
    selectBuildings(c.buildings);
    click(screen, "加 入");
    if (c.title) t.dialogs().expect(Box::Exclamation, c.title, c.text);
    analyse(c.kind);
    EXPECT_TRUE(t.dialogs().allShown());
    EXPECT_EQ(stored(statistics::kHouses), (QVector<Slice>{{"已签约", 4}, {"未签约", 6}}));
    EXPECT_EQ(stored(statistics::kResidents), (QVector<Slice>{{"男", 5}, {"女", 0}}));
    EXPECT_EQ(drawing(), before);
    EXPECT_EQ(formula(), formulaBefore);
  }
}

// Before the first drawing a failed analysis leaves the chart hidden; a busy database is told.
TEST_F(EstateStatisticsTest, ABusyDatabaseIsToldAndNothingIsDrawn) {
  auto other = t.openSecondStore();
  auto held = other->transaction(Database::Main);
  ASSERT_TRUE(held.ok());
  t.dialogs().expect(Box::Error, "操作失败", "");
  analyse("投诉状态比例图");
  EXPECT_TRUE(t.dialogs().allShown());
  EXPECT_FALSE(screen->chart()->isVisible());
  EXPECT_EQ(formula(), "");
  held.value().commit();
  EXPECT_EQ(stored(statistics::kComplaints), (QVector<Slice>{{"维修中", 0}, {"施工中", 0}, {"谈判中", 0}}));
}

}  // namespace
