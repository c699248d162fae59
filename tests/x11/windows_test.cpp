// Windows, focus and stacking under a real window manager: drop-down lists that take the focus,
// boxes in front of every window, screen windows above the main window, window buttons and
// date boxes typed into right after they get the focus.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "data/store.h"
#include "estate/building_registration.h"
#include "forms/record_editor/browse_window.h"
#include "forms/inputs/inputs.h"
#include "forms/record_editor/record_editor.h"
#include "shell/login_screen.h"
#include "support/test_context.h"
#include "support/widgets.h"
#include "x11/x_session.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program's own boxes, answered below as the user answers them.
    ctx = std::make_unique<AppContext>(t.folder(), t.ctx().sharedStore(), std::make_unique<WidgetDialogs>(),
                                       std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 22), QTime(10, 0))));
    main.setWindowTitle("Quorvane");
    main.menuBar()->addMenu("系统维护")->addAction("退出");
    main.showMaximized();
    ASSERT_TRUE(x::waitActive(&main));
    ctx->screens().setOwner(&main);
  }
  void TearDown() override {
    ctx->screens().closeAll();
    settle();
  }
  void addEstate(const QString& number, const QString& name) {
    ASSERT_TRUE(t.store().insert("tabxqinfo", {{"小区编号", number}, {"小区名称", name}}).ok());
  }
  QWidget* open(const QString& screen) {
    QWidget* w = ctx->screens().open(screen);
    EXPECT_TRUE(w && x::waitActive(w)) << screen.toStdString();
    return w;
  }
  // The building chooser with its first estate taken by the mouse, and the entry window it opens.
  void openBuildingEntry(BuildingRegistration*& chooser, RecordEditor*& entry) {
    chooser = qobject_cast<BuildingRegistration*>(open("大楼信息登记"));
    ASSERT_TRUE(chooser);
    auto* grid = chooser->findChild<QTableView*>();
    grid->selectionModel()->select(grid->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    x::click(button(chooser, "加 入"));
    x::click(button(chooser, "确 定"));
    entry = chooser->entry();
    ASSERT_TRUE(x::waitActive(entry));
  }
  // The modal box that comes up while `action` runs, as the window manager shows it: whether it
  // stands on top of the stack and is the active window; it is then answered with `answer`.
  struct BoxSeen {
    QString text;
    bool onTop = false;
    bool active = false;
  };
  BoxSeen whileBoxOpen(const std::function<void()>& action, QMessageBox::StandardButton answer) {
    BoxSeen seen;
    QTimer::singleShot(0, [&] {
      QMessageBox* box = nullptr;
      if (!QTest::qWaitFor([&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) && box->isVisible(); }, 3000))
        return;
      seen.text = box->text();
      seen.onTop = QTest::qWaitFor([&] { return !x::stacking().isEmpty() && x::stacking().last() == box->winId(); }, 3000);
      seen.active = x::waitActive(box);
      QPointer<QMessageBox> shown(box);
      if (QAbstractButton* b = box->button(answer)) {
        x::click(b);
        if (QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, 3000)) return;
        ADD_FAILURE() << "the click on the answer did not reach the box";
      } else {
        ADD_FAILURE() << "unexpected box: " << seen.text.toStdString();
      }
      if (shown) shown->done(answer);
    });
    action();
    return seen;
  }

  TestContext t;
  std::unique_ptr<AppContext> ctx;
  QMainWindow main;
};

// The point of a combo box's arrow, where a mouse user opens its list.
QPoint arrowOf(QComboBox* combo) {
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = combo->isEditable();
  return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo).center();
}

TEST_F(WindowsTest, ListPickedWithTheMouseKeepsWhatWasTypedAndTheSaveInsertsANewRecord) {
  addEstate("1", "阳光小区");
  addEstate("2", "明珠小区");
  ASSERT_TRUE(t.store().insert("tabdlinfo", {{"大楼编号", "DL001"}, {"所属区域", "阳光小区"}, {"大楼名称", "一号楼"}}).ok());
  BuildingRegistration* chooser = nullptr;
  RecordEditor* entry = nullptr;
  ASSERT_NO_FATAL_FAILURE(openBuildingEntry(chooser, entry));

  x::click(button(entry, "添 加"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return entry->editing(); }, 2000));
  auto* number = inputAs<QLineEdit>(entry, "大楼编号：");
  auto* name = inputAs<QLineEdit>(entry, "大楼名称：");
  typeInto(number, "DL002");
  typeInto(name, "二号楼");

  // The list opens under the pointer and takes the focus, as it does for a mouse user.
  auto* estate = inputAs<QComboBox>(entry, "所属区域：");
  x::click(estate, arrowOf(estate));
  QAbstractItemView* list = estate->view();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->window()->isVisible(); }, 3000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == list->window()->windowHandle(); }, 3000));
  const QModelIndex pick = list->model()->index(estate->findText("明珠小区"), 0);
  ASSERT_TRUE(pick.isValid());
  x::click(list->viewport(), list->visualRect(pick).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !list->window()->isVisible() && QGuiApplication::focusWindow() == entry->windowHandle(); }, 3000));

  EXPECT_EQ(number->text(), "DL002");
  EXPECT_EQ(name->text(), "二号楼");
  EXPECT_EQ(estate->currentText(), "明珠小区");
  EXPECT_TRUE(entry->editing());

  // The save inserts: the program's own box says it is saved (no question to overwrite).
  const BoxSeen saved = whileBoxOpen([&] { click(entry, "保 存"); }, QMessageBox::Ok);
  EXPECT_EQ(saved.text, "数据保存完毕！");
  auto added = t.store().first(Select("tabdlinfo").where(equals("大楼编号", "DL002")));
  ASSERT_TRUE(added.ok() && added.value());
  EXPECT_EQ(added.value()->value("所属区域").toString(), "明珠小区");
  EXPECT_EQ(added.value()->value("大楼名称").toString(), "二号楼");
  EXPECT_EQ(t.store().count(Select("tabdlinfo")).value(), 2);
}

TEST_F(WindowsTest, DeletionQuestionComesUpInFrontOfTheBrowseWindowAndComingBackShowsTheChosenRecord) {
  addEstate("1", "阳光小区");
  addEstate("2", "明珠小区");
  auto* entry = qobject_cast<RecordEditor*>(open("小区信息登记"));
  ASSERT_TRUE(entry);
  x::click(button(entry, "浏览"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return entry->browseWindow() && entry->browseWindow()->isVisible(); }, 3000));
  BrowseWindow* browse = entry->browseWindow();
  ASSERT_TRUE(x::waitActive(browse));
  ASSERT_TRUE(x::above(browse, entry));

  // The browse window's row becomes the current record once the user is back in the entry.
  QTableView* grid = browse->grid();
  x::click(grid->viewport(), grid->visualRect(grid->model()->index(1, 0)).center());
  x::click(entry, QPoint(8, 8));
  ASSERT_TRUE(x::waitActive(entry));
  EXPECT_EQ(inputAs<QLineEdit>(entry, "小区编号：")->text(), "2");

  x::click(browse, QPoint(8, 8));
  ASSERT_TRUE(x::waitActive(browse));
  const BoxSeen asked = whileBoxOpen([&] { click(entry, "删 除"); }, QMessageBox::No);
  EXPECT_EQ(asked.text, "确定要删除吗？");
  EXPECT_TRUE(asked.onTop) << "the question is behind another window";
  EXPECT_TRUE(asked.active);
  EXPECT_EQ(t.store().count(Select("tabxqinfo")).value(), 2);
}

TEST_F(WindowsTest, ScreenWindowsStayAboveTheMainWindowAfterAClickOnIt) {
  addEstate("1", "阳光小区");
  QWidget* entry = open("小区信息登记");
  QWidget* query = open("水费查询管理");
  ASSERT_TRUE(entry && query);
  // A click on the desktop (the main window's empty area) makes the main window active.
  x::click(&main, QPoint(20, main.height() - 20));
  ASSERT_TRUE(x::waitActive(&main));
  EXPECT_TRUE(x::above(entry, &main));
  EXPECT_TRUE(x::above(query, &main));

  // Its boxes still come in front of it.
  const BoxSeen asked = whileBoxOpen([&] { click(entry, "删 除"); }, QMessageBox::No);
  EXPECT_TRUE(asked.onTop);
}

TEST_F(WindowsTest, LoginScreenStaysAboveTheMainWindowAfterAMenuPadAndEscape) {
  auto* login = new LoginScreen(*ctx, &main);
  login->setAttribute(Qt::WA_DeleteOnClose);
  login->show();
  ASSERT_TRUE(x::waitActive(login));
  QMenuBar* bar = main.menuBar();
  x::click(bar, bar->actionGeometry(bar->actions().first()).center());
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 3000));
  x::key("Escape");
  x::key("Escape");
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 3000));
  x::click(&main, QPoint(20, main.height() - 20));
  ASSERT_TRUE(QTest::qWaitFor([&] { return x::activeWindow() == main.winId(); }, 3000));
  EXPECT_TRUE(x::above(login, &main));
  login->close();
}

TEST_F(WindowsTest, WindowsWithoutAMaximiseButtonCanBeNeitherMaximisedNorResized) {
  for (const char* screen : {"水费查询管理", "系统数据设定", "房屋朝向设定"}) {
    QWidget* w = open(QString::fromUtf8(screen));
    ASSERT_TRUE(w);
    const QSize before = w->size();
    const QStringList actions = x::allowedActions(w);
    EXPECT_FALSE(actions.contains("_NET_WM_ACTION_MAXIMIZE_HORZ")) << screen << ' ' << actions.join(' ').toStdString();
    EXPECT_FALSE(actions.contains("_NET_WM_ACTION_RESIZE")) << screen;
    x::resize(w, QSize(1600, 981));
    QTest::qWait(200);  // a refused request changes nothing, so there is nothing to wait for
    EXPECT_EQ(w->size(), before) << screen;
    w->close();
    settle();
  }
}

TEST_F(WindowsTest, DateBoxTakesTypingFromItsFirstPositionAfterATickOrAClickInItsMiddle) {
  QWidget* query = open("水费查询管理");
  ASSERT_TRUE(query);
  QCheckBox* tick = nullptr;
  for (QCheckBox* c : query->findChildren<QCheckBox*>())
    if (c->text() == "按计费终止日期查询：") tick = c;
  ASSERT_TRUE(tick);
  QList<DateBox*> boxes = query->findChildren<DateBox*>();
  ASSERT_EQ(boxes.size(), 2);
  std::sort(boxes.begin(), boxes.end(), [](DateBox* a, DateBox* b) { return a->x() < b->x(); });

  // Ticked and typed into at once: the start date box has the focus.
  x::click(tick, QPoint(6, tick->height() / 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes[0]->hasFocus(); }, 3000));
  x::type("040103");
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes[0]->text() == "04.01.03"; }, 3000)) << boxes[0]->text().toStdString();

  // A click in the middle of the empty end date box.
  x::click(boxes[1]);
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes[1]->hasFocus(); }, 3000));
  x::type("123103");
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes[1]->text() == "12.31.03"; }, 3000)) << boxes[1]->text().toStdString();
  EXPECT_TRUE(boxes[1]->date().has_value() && boxes[1]->date()->isValid());
}

}  // namespace

namespace {

// ALT+F4 of the window manager on the building entry window while adding: the entry ends
// unsaved and the chooser is in front again, as "退出大楼登记" leaves it.
TEST_F(WindowsTest, ACloseKeyOfTheWindowManagerDoesWhatTheExitButtonDoes) {
  addEstate("1", "阳光小区");
  ASSERT_TRUE(t.store().insert("tabdlinfo", {{"大楼编号", "DL001"}, {"所属区域", "阳光小区"}}).ok());
  BuildingRegistration* chooser = nullptr;
  RecordEditor* entry = nullptr;
  ASSERT_NO_FATAL_FAILURE(openBuildingEntry(chooser, entry));
  x::click(button(entry, "添 加"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return entry->editing(); }, 2000));
  typeInto(inputAs<QLineEdit>(entry, "大楼编号："), "DL002");

  x::key("alt+F4");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !entry->isVisible(); }, 3000));
  EXPECT_TRUE(x::waitActive(chooser));
  EXPECT_FALSE(entry->editing());
  EXPECT_EQ(entry->mode(), RecordEditor::Mode::Browsing);
  EXPECT_EQ(t.store().count(Select("tabdlinfo")).value(), 1);
}

}  // namespace
