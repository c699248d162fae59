// Record screens driven with real clicks and key strokes under the window manager: the focus
// the program gives after "修改" selects as Tab does, the navigation comes back with the first
// records saved, and a pop-up of the permission settings is no return from another window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "data/store.h"
#include "forms/record_editor/record_editor.h"
#include "support/test_context.h"
#include "support/widgets.h"
#include "system/permission_settings.h"
#include "x11/screen_test.h"
#include "x11/x_session.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

class EditorFocusTest : public XScreenTest {
 protected:
  // A real click on the button, waited for until it has done what `done` tells. A button that
  // changed its caption under the pointer ("添加" to "保存") is clicked a little aside, as the
  // pointer has to move for the click to be sent.
  bool press(QWidget* root, const QString& caption, const std::function<bool()>& done) {
    QAbstractButton* b = button(root, caption);
    if (!b || !b->isEnabled()) return false;
    QPoint at = b->rect().center();
    if (b->mapToGlobal(at) == lastClick_) at += QPoint(4, 0);
    lastClick_ = b->mapToGlobal(at);
    x::click(b, at);
    return QTest::qWaitFor(done, 3000);
  }

  QPoint lastClick_;
};

// "修改" gives the focus to the first input with its text selected: typed X replaces "马保安".
TEST_F(EditorFocusTest, TypingAfterModifyReplacesTheFirstInputsText) {
  ASSERT_TRUE(t.store().insert("tabpb", {{"编号", "PB00001"}, {"执勤人", "马保安"}, {"执勤目的", "巡逻"},
                                         {"执勤岗位", "东门"}, {"日期", QDate(2026, 12, 1)}}).ok());
  auto* roster = qobject_cast<RecordEditor*>(open("保安排班管理"));
  ASSERT_TRUE(roster);
  auto* person = inputAs<QLineEdit>(roster, "执勤人：");
  ASSERT_EQ(person->text(), "马保安");
  ASSERT_TRUE(press(roster, "修改", [&] { return person->hasFocus(); }));
  x::type("X");
  EXPECT_TRUE(QTest::qWaitFor([&] { return person->text() == "X"; }, 3000)) << person->text().toStdString();
}

// On an empty complaint table "下一个" turns the navigation off; two complaints saved bring it
// back, and "上一个" reaches the first of them.
TEST_F(EditorFocusTest, NavigationComesBackAfterTheFirstTwoSaves) {
  auto* complaints = qobject_cast<RecordEditor*>(open("小区投诉登记"));
  ASSERT_TRUE(complaints);
  t.dialogs().expect(Box::Exclamation, "管理窗口", "已经是最后一条记录");
  ASSERT_TRUE(press(complaints, "下一个", [&] { return t.dialogs().allShown(); }));
  ASSERT_FALSE(button(complaints, "上一个")->isEnabled());
  for (const QString person : {"张三", "李四"}) {
    ASSERT_TRUE(press(complaints, "添加", [&] { return complaints->editing(); }));
    const QList<std::pair<QString, QString>> values = {
        {"投诉人：", person},   {"投诉人电话：", "8888"}, {"被投诉方：", "物业"}, {"投诉状况：", "谈判中"},
        {"接待员：", "王五"},   {"联系方式：", "电话"},   {"投诉时间：", "120126"}, {"投诉原因：", "噪音"}};
    for (const auto& [label, value] : values) typeInto(input(complaints, label), value);
    t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
    ASSERT_TRUE(press(complaints, "保存", [&] { return !complaints->editing(); }));
    ASSERT_TRUE(t.dialogs().allShown());
  }
  auto* person = inputAs<QLineEdit>(complaints, "投诉人：");
  ASSERT_EQ(person->text(), "李四");
  ASSERT_TRUE(press(complaints, "上一个", [&] { return person->text() == "张三"; })) << person->text().toStdString();
  EXPECT_EQ(inputAs<QLineEdit>(complaints, "投诉编号：")->text(), "TS00001");
}

// The permission settings' return rule is the record editor's: a context menu over the level
// box keeps a pending tick, coming back from another window shows the stored rights again.
TEST_F(EditorFocusTest, PermissionSettingsKeepATickOverAPopupAndReReadAfterAnotherWindow) {
  addOperator(t.store(), "CZY00001", "管理员", "a", "1", Rights::all());
  Rights one;
  one.set(Right::Jls, true);
  addOperator(t.store(), "CZY00002", "张三", "b", "4", one);
  auto* w = qobject_cast<PermissionSettings*>(open("权限设置"));
  ASSERT_TRUE(w);
  QListWidget* list = w->operatorList();
  QListWidgetItem* zhang = list->findItems("张三", Qt::MatchExactly).value(0);
  ASSERT_TRUE(zhang);
  x::click(list->viewport(), list->visualItemRect(zhang).center());
  auto* finance = qobject_cast<QCheckBox*>(button(w, "财务部"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return finance->isEnabled(); }, 3000));
  x::click(finance);
  ASSERT_TRUE(QTest::qWaitFor([&] { return finance->isChecked(); }, 3000));

  // A menu of the window's own takes the focus and gives it back.
  QMenu menu(w);
  menu.addAction("复制");
  menu.popup(w->mapToGlobal(w->rect().center()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == menu.windowHandle(); }, 3000));
  x::key("Escape");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !menu.isVisible() && QGuiApplication::focusWindow() == w->windowHandle(); }, 3000));
  settle();
  EXPECT_TRUE(finance->isChecked());
  EXPECT_TRUE(w->changePending());

  // Another window: back in the window the stored rights are shown.
  QWidget other;
  other.setWindowTitle("别的窗口");
  other.show();
  ASSERT_TRUE(x::waitActive(&other));
  w->activateWindow();
  ASSERT_TRUE(x::waitActive(w));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !finance->isChecked(); }, 3000));
}

}  // namespace
