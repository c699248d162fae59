#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include "data/grid_model.h"
#include "data/store.h"
#include "forms/widgets/record_grid.h"
#include "support/another_tool.h"
#include "support/server_pass.h"
#include "support/test_context.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// A windowed grid over 100,000 water charges SB000001.. in stored order, shown and counted.
struct LargeGrid {
  explicit LargeGrid(int rows = 100000) : model(t.ctx().sharedStore()) {
    const auto filled = anotherTool(t.store(), Database::Main,
                                    (onServerPass() ? QStringLiteral("INSERT INTO tabsmoney(水表编号) SELECT 'SB' || lpad(i::text, 6, '0') "
                                                                     "FROM generate_series(1, %1) i")
                                                    : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                                                     "INSERT INTO tabsmoney(水表编号) SELECT printf('SB%06d', i) FROM n"))
                                        .arg(rows));
    EXPECT_TRUE(filled.ok()) << filled.error().message.toStdString();
    grid.reset(makeWindowedGrid(t.ctx(), &model, "水费列表", nullptr, QAbstractItemView::ExtendedSelection));
    grid->resize(500, 300);
    grid->show();
    model.setSelection(Select("tabsmoney"), {"水表编号"});
    for (int i = 0; i < 2000 && !model.counted(); ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(1);
    }
    QCoreApplication::processEvents();
  }
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(grid.get(), Qt::Key(k), m); }
  // The number shown on the view's row of the current record, "" when it is not in the window.
  QString shownCurrent() const {
    const QModelIndex at = grid->currentIndex();
    return at.isValid() ? at.sibling(at.row(), 0).data().toString() : QString();
  }
  // Whether the current record is shown whole inside the viewport.
  bool currentShownWhole() const {
    const QRect r = grid->visualRect(grid->currentIndex());
    return r.isValid() && r.top() >= 0 && r.bottom() < grid->viewport()->height();
  }
  TestContext t;
  GridModel model;
  std::unique_ptr<WindowedGrid> grid;
};

}  // namespace

// The view is told a screenful of rows whatever the result's size (its row header keeps an entry
// per row it is told), while its own scroll bar spans the whole result.
TEST(GridWindow, TheViewIsToldAScreenfulAndTheBarSpansTheResult) {
  LargeGrid g;
  ASSERT_TRUE(g.model.counted());
  ASSERT_EQ(g.model.rowCount(), 100000);
  const int screenful = g.grid->viewport()->height() / g.grid->verticalHeader()->defaultSectionSize() + 1;
  EXPECT_LE(g.grid->model()->rowCount(), screenful);
  EXPECT_LE(g.grid->verticalHeader()->count(), screenful);
  EXPECT_EQ(g.grid->rowBar()->maximum(), 100000 - (screenful - 1));
  EXPECT_EQ(g.grid->model()->index(0, 0).data().toString(), "SB000001");

  g.grid->rowBar()->setValue(g.grid->rowBar()->maximum());
  EXPECT_EQ(g.grid->model()->index(g.grid->model()->rowCount() - 1, 0).data().toString(), "SB100000");
  EXPECT_LE(g.grid->verticalHeader()->count(), screenful);
  EXPECT_EQ(g.grid->model()->headerData(0, Qt::Vertical).toInt(), g.grid->rowBar()->value() + 1);
}

// The keys move over the whole result: End reaches the last record, Home the first, the pages
// step by a screenful, and the current record is always shown whole.
TEST(GridWindow, KeysMoveOverTheWholeResult) {
  LargeGrid g;
  const int page = g.grid->viewport()->height() / g.grid->verticalHeader()->defaultSectionSize();
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    int row;
  };
  const Step steps[] = {{Qt::Key_Home, Qt::NoModifier, 0},          {Qt::Key_Down, Qt::NoModifier, 1},
                        {Qt::Key_PageDown, Qt::NoModifier, 1 + page}, {Qt::Key_End, Qt::NoModifier, 99999},
                        {Qt::Key_Down, Qt::NoModifier, 99999},      {Qt::Key_Up, Qt::NoModifier, 99998},
                        {Qt::Key_PageUp, Qt::NoModifier, 99998 - page}, {Qt::Key_Home, Qt::ControlModifier, 0},
                        {Qt::Key_Up, Qt::NoModifier, 0},            {Qt::Key_End, Qt::ControlModifier, 99999},
                        {Qt::Key_Home, Qt::NoModifier, 0}};
  for (const Step& s : steps) {
    g.key(s.key, s.modifiers);
    SCOPED_TRACE(s.row);
    EXPECT_EQ(g.grid->currentRow(), s.row);
    EXPECT_EQ(g.shownCurrent(), QString("SB%1").arg(s.row + 1, 6, 10, QChar('0')));
    EXPECT_TRUE(g.currentShownWhole());
    EXPECT_TRUE(g.grid->selectionModel()->isRowSelected(g.grid->currentIndex().row()));
  }
}

// The selection is kept in rows of the whole result: a range chosen with Shift reaches past the
// window, and scrolling away and back shows the same records chosen.
TEST(GridWindow, TheSelectionFollowsTheRecordsWhileTheWindowMoves) {
  LargeGrid g;
  g.key(Qt::Key_Home);
  g.key(Qt::Key_Down);  // the second record
  g.key(Qt::Key_PageDown, Qt::ShiftModifier);
  g.key(Qt::Key_PageDown, Qt::ShiftModifier);
  const QItemSelection chosen = g.grid->wholeSelection()->selection();
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen.first().top(), 1);
  EXPECT_EQ(chosen.first().bottom(), g.grid->currentRow());

  g.grid->rowBar()->setValue(50000);
  EXPECT_FALSE(g.grid->currentIndex().isValid());
  EXPECT_TRUE(g.grid->selectionModel()->selectedRows().isEmpty());
  g.grid->rowBar()->setValue(0);
  EXPECT_EQ(g.grid->selectionModel()->selectedRows().size(), g.grid->model()->rowCount() - 1);
  EXPECT_FALSE(g.grid->selectionModel()->isRowSelected(0));

  // A click chooses the record under it; Shift+Ctrl+End extends from it to the last record.
  QTest::mouseClick(g.grid->viewport(), Qt::LeftButton, {}, g.grid->visualRect(g.grid->model()->index(3, 0)).center());
  EXPECT_EQ(g.grid->currentRow(), 3);
  g.key(Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
  ASSERT_EQ(g.grid->wholeSelection()->selection().size(), 1);
  EXPECT_EQ(g.grid->wholeSelection()->selection().first().top(), 3);
  EXPECT_EQ(g.grid->wholeSelection()->selection().first().bottom(), 99999);
  g.key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(g.grid->wholeSelection()->selection().first().top(), 0);
}

// The wheel moves the window; a new selection shown starts again at the top with nothing chosen.
TEST(GridWindow, TheWheelScrollsAndANewResultStartsAtTheTop) {
  LargeGrid g(1000);
  QAbstractItemModelTester tester(g.grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QWheelEvent down(QPointF(50, 50), g.grid->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(g.grid->viewport(), &down);
  EXPECT_GT(g.grid->rowBar()->value(), 0);
  EXPECT_EQ(g.grid->model()->index(0, 0).data().toString(),
            QString("SB%1").arg(g.grid->rowBar()->value() + 1, 6, 10, QChar('0')));
  g.key(Qt::Key_End);
  g.model.setSelection(Select("tabsmoney").where(raw("rowid <= 10")), {"水表编号"});
  const int page = g.grid->viewport()->height() / g.grid->verticalHeader()->defaultSectionSize();
  EXPECT_EQ(g.grid->rowBar()->value(), 0);
  EXPECT_EQ(g.grid->rowBar()->maximum(), qMax(0, 10 - page));
  EXPECT_EQ(g.grid->model()->rowCount(), qMin(10, page + 1));
  EXPECT_EQ(g.grid->currentRow(), -1);
  EXPECT_EQ(g.grid->model()->index(0, 0).data().toString(), "SB000001");
}

// A row chosen by the program (a browse window following its entry window) is shown wherever it
// lies; scrollTo with a row of the whole result shows it too; clearing leaves nothing chosen.
TEST(GridWindow, ARowChosenFarAwayIsShownAndChosen) {
  LargeGrid g;
  g.grid->selectWholeRow(70000);
  EXPECT_EQ(g.grid->currentRow(), 70000);
  EXPECT_EQ(g.shownCurrent(), "SB070001");
  EXPECT_TRUE(g.currentShownWhole());
  EXPECT_EQ(g.grid->selectionModel()->selectedRows().size(), 1);
  g.grid->scrollTo(g.model.index(500, 0));
  EXPECT_EQ(g.grid->model()->headerData(0, Qt::Vertical).toInt(), 501);
  EXPECT_FALSE(g.grid->currentIndex().isValid());
  g.grid->selectWholeRow(99999);
  g.grid->clearChoice();
  EXPECT_EQ(g.grid->currentRow(), -1);
  EXPECT_TRUE(g.grid->selectionModel()->selectedRows().isEmpty());
}
