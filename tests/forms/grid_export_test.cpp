// "导出到CSV文件…" of the result grids, driven as a user does: the context-menu entry, the
// save-file dialog, the progress box and its cancel, the boxes told.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTimer>

#include "data/grid_model.h"
#include "forms/widgets/grid_export.h"
#include "forms/query_panel/query_panel.h"
#include "forms/widgets/record_grid.h"
#include "support/csv_reader.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

const QString kTitle = "导出到CSV文件";

// Owners' names a spreadsheet would misread or run, cycled through the records.
const QStringList kOwners{"=1+2", "+SUM(A1)", "-3", "@x", "a,b", "say \"hi\"", "two\r\nlines", "张三", "蔡潘", "丁"};

// Water charges numbered in stored order, the paid amount negative for every third.
void storeCharges(Store& s, int n) {
  QVector<Record> charges;
  for (int i = 1; i <= n; ++i)
    charges.push_back({{"水表编号", QString("SB%1").arg(i, 5, 10, QChar('0'))},
                       {"户主姓名", kOwners[i % kOwners.size()]},
                       {"计费终止日期", QDate(2026, 11, 30)},
                       {"实收金额", i % 3 ? i / 100.0 : -12.5}});
  auto stored = s.insertMissing("tabsmoney", charges);
  ASSERT_TRUE(stored.ok());
  ASSERT_EQ(stored.value(), n);
}

QAction* exportAction(QTableView* grid) {
  for (QAction* a : grid->actions())
    if (a->text() == kExportCaption) return a;
  return nullptr;
}

// A grid as the screens make it, over the charges by owner, newest first among equal owners.
struct ChargeGrid {
  explicit ChargeGrid(TestContext& t) : model(new GridModel(t.ctx().sharedStore())) {
    grid = makeRecordGrid(t.ctx(), model, "水费列表", nullptr);
    model->setParent(grid);
    model->setSelection(Select("tabsmoney").orderByText("户主姓名", true), {"水表编号", "户主姓名", "实收金额", "计费终止日期"},
                        {"编号", "户主", "实收", "终止日期"});
  }
  ~ChargeGrid() { delete grid; }
  GridModel* model;
  QTableView* grid;
};

QString shownWithGuard(const QString& text, bool isText) {
  static const QString formula = "=+-@\t\r";
  return isText && !text.isEmpty() && formula.contains(text.front()) ? "'" + text : text;
}

}  // namespace

// The whole result, not only the rows read so far, in the grid's order under its headers.
TEST(GridExport, TheWholeResultInTheGridsOrderAndAsItShows) {
  TestContext t;
  const int n = 100'000;
  storeCharges(t.store(), n);
  ChargeGrid g(t);
  ASSERT_LT(g.model->rowCount(), n);  // only the first page read yet
  const QString path = t.folder() + "/charges.csv";
  t.dialogs().expectSaveFile(path).expect(Box::Information, kTitle, QString("已导出 %1 条记录到文件“%2”。").arg(n).arg(path));
  ASSERT_TRUE(exportAction(g.grid));
  exportAction(g.grid)->trigger();
  EXPECT_TRUE(t.dialogs().allShown());

  const QVector<QStringList> lines = readCsv(path);
  ASSERT_EQ(lines.size(), n + 1);
  EXPECT_EQ(lines[0], QStringList({"编号", "户主", "实收", "终止日期"}));
  while (!g.model->counted()) QApplication::processEvents();
  ASSERT_EQ(g.model->rowCount(), n);
  const bool isText[] = {true, true, false, false};
  for (int r = 0; r < n; ++r) {
    QStringList row;
    for (int c = 0; c < 4; ++c) row << shownWithGuard(g.model->index(r, c).data().toString(), isText[c]);
    ASSERT_EQ(lines[r + 1], row) << "row " << r;
  }
  // Spot checks in plain view: a formula is shown, never run; a negative amount stays a number.
  const auto byNumber = [&](int i) {
    for (const QStringList& l : lines)
      if (l[0] == QString("SB%1").arg(i, 5, 10, QChar('0'))) return l;
    return QStringList();
  };
  EXPECT_EQ(byNumber(11), QStringList({"SB00011", "'+SUM(A1)", "0.11", "11.30.26"}));
  EXPECT_EQ(byNumber(30), QStringList({"SB00030", "'=1+2", "-12.50", "11.30.26"}));
  EXPECT_EQ(byNumber(16), QStringList({"SB00016", "two\r\nlines", "0.16", "11.30.26"}));
}

TEST(GridExport, ACancelledExportLeavesNoFile) {
  TestContext t;
  storeCharges(t.store(), 20'000);
  ChargeGrid g(t);
  QDir out(t.folder() + "/out");
  ASSERT_TRUE(out.mkpath("."));
  t.dialogs().expectSaveFile(out.filePath("charges.csv"));
  // The user presses "取消" in the progress box as soon as it exists.
  int pagesBeforeCancel = 0;
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    if (auto* p = g.grid->findChild<QProgressDialog*>()) {
      ++pagesBeforeCancel;
      if (QPushButton* b = p->findChild<QPushButton*>()) b->click();
    }
  });
  cancel.start(0);
  EXPECT_FALSE(exportGrid(t.ctx(), g.grid, g.model));
  EXPECT_GT(pagesBeforeCancel, 0);
  EXPECT_EQ(out.entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(GridExport, AnUnwritableTargetIsToldAndLeavesNothing) {
  TestContext t;
  storeCharges(t.store(), 10);
  ChargeGrid g(t);
  QFile blocker(t.folder() + "/blocker");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString path = t.folder() + "/blocker/charges.csv";
  t.dialogs().expectSaveFile(path).expect(Box::Error, "操作失败",
                                         QString("文件“%1”不能写入：文件夹不存在或没有写入权限。").arg(path));
  EXPECT_FALSE(exportGrid(t.ctx(), g.grid, g.model));
  EXPECT_FALSE(QFile::exists(path));
  // A dialog closed without a name does nothing at all.
  t.dialogs().expectSaveFile("");
  EXPECT_FALSE(exportGrid(t.ctx(), g.grid, g.model));
}

// A query screen's result grid has the entry, and exports what its search found.
TEST(GridExport, AQueryScreenExportsItsSearch) {
  TestContext t;
  storeCharges(t.store(), 30);
  QueryPanel panel(t.ctx(), {.caption = "查询测试", .table = "tabsmoney", .fields = {"户主姓名", "水表编号"},
                             .key = "水表编号", .listLabel = "水费信息列表：", .dateField = "计费终止日期",
                             .dateCaption = "按计费终止日期查询："});
  panel.show();
  ASSERT_TRUE(panel.showSelection(Select("tabsmoney").where(equals("户主姓名", "张三")).orderByKey("水表编号")));
  const QString path = t.folder() + "/found.csv";
  t.dialogs().expectSaveFile(path).expect(Box::Information, kTitle, {});
  ASSERT_TRUE(exportAction(panel.grid()));
  EXPECT_EQ(panel.grid()->contextMenuPolicy(), Qt::ActionsContextMenu);
  exportAction(panel.grid())->trigger();
  const QVector<QStringList> lines = readCsv(path);
  ASSERT_EQ(lines.size(), 4);
  const int number = lines[0].indexOf("水表编号");
  ASSERT_GE(number, 0);
  QStringList numbers;
  for (const QStringList& l : lines.mid(1)) numbers << l.value(number);
  EXPECT_EQ(numbers, QStringList({"SB00007", "SB00017", "SB00027"}));
}
