// 权限设置: the enabling by the chosen operator's level and by a typed level, "确 定" writing by
// level for the chosen operator alone, "取 消", and "退出权限设置" (and the close box) waiting
// while a change is pending. Also: both system screens open from the desktop list and the menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QToolButton>
#include <QWindow>

#include "shell/departments.h"
#include "shell/desktop.h"
#include "shell/main_menu.h"
#include "shell/screen_list.h"
#include "support/screen_test.h"
#include "support/test_context.h"
#include "support/widgets.h"
#include "registers/operators.h"
#include "system/permission_settings.h"

namespace quorvane::test {
namespace {

const QString kScreen = "权限设置";
const QString kTitle = "权限管理";
const QStringList kRights = {"经营部", "管理部", "工程部", "财务部", "保安部", "经理室", "系统管理"};

Rights of(std::initializer_list<Right> rights) {
  Rights r;
  for (Right right : rights) r.set(right, true);
  return r;
}

class PermissionSettingsTest : public ScreenTest {
 protected:
  void SetUp() override {
    addOperator(t.store(), "CZY00001", "管理员", "a", "1", Rights::all());
    addOperator(t.store(), "CZY00002", "张三", "b", "4", of({Right::Jls}));
    addOperator(t.store(), "CZY00003", "张三丰", "c", "4", of({Right::Jls}));
    addOperator(t.store(), "CZY00004", "李四", "d", "2", *operators::levelDefaults("2"));
  }
  void open() {
    w = qobject_cast<PermissionSettings*>(t.ctx().screens().open(kScreen));
    ASSERT_TRUE(w);
    w->activateWindow();  // focus is looked at only in a window that is active
    settle();
  }
  void choose(const QString& name) {
    QListWidget* list = w->operatorList();
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
  }
  QCheckBox* right(const QString& caption) { return qobject_cast<QCheckBox*>(button(w, caption)); }
  QLineEdit* level() { return inputAs<QLineEdit>(w, "权限级别："); }
  Rights ticked() {
    Rights r;
    for (int i = 0; i < kRights.size(); ++i) r.set(static_cast<Right>(i), right(kRights[i])->isChecked());
    return r;
  }
  // The seven boxes' and the level box's enabled states, as "1111111+1".
  QString enabling() {
    QString s;
    for (const QString& c : kRights) s += right(c)->isEnabled() ? '1' : '0';
    return s + '+' + (level()->isEnabled() ? '1' : '0');
  }
  Record stored(const QString& name) { return operators::operatorNamed(t.store(), name).value().value_or(Record()); }
  void confirm() {
    t.dialogs().expect(Box::Question, kTitle, "确定要保存吗？").expect(Box::Exclamation, "操作成功！", "数据保存完毕");
    click(w, "确 定");
    EXPECT_TRUE(t.dialogs().allShown());
  }
  void expectPending(bool pending) {
    EXPECT_EQ(button(w, "退出权限设置")->isEnabled(), !pending);
    if (pending) {
      EXPECT_TRUE(button(w, "确 定")->isEnabled() && button(w, "取 消")->isEnabled());
    }
  }

  QPointer<PermissionSettings> w;
};

TEST_F(PermissionSettingsTest, OpensWithNothingEditableAndTheFirstOperatorsStoredValues) {
  open();
  EXPECT_EQ(w->windowTitle(), kScreen);
  EXPECT_EQ(w->operatorList()->count(), 4);
  EXPECT_EQ(w->operatorList()->currentItem()->text(), "管理员");
  EXPECT_EQ(ticked(), Rights::all());
  EXPECT_EQ(level()->text(), "1");
  EXPECT_EQ(enabling(), "0000000+0");
  EXPECT_TRUE(button(w, "确 定")->isEnabled());
  EXPECT_FALSE(button(w, "取 消")->isEnabled());
  EXPECT_TRUE(button(w, "退出权限设置")->isEnabled());
}

TEST_F(PermissionSettingsTest, ChoosingAnOperatorEnablesByItsLevel) {
  open();
  const struct {
    const char* name;
    bool locked;
    const char* enabling;
    Rights shown;
  } cases[] = {{"李四", true, "0000000+1", *operators::levelDefaults("2")},
               {"张三", false, "1111111+1", of({Right::Jls})},
               {"管理员", true, "0000000+0", Rights::all()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.locked) t.dialogs().expect(Box::Exclamation, kTitle, "权限不可修改");
    choose(c.name);
    ASSERT_TRUE(t.dialogs().allShown());
    EXPECT_EQ(enabling(), c.enabling);
    EXPECT_EQ(ticked(), c.shown);
  }
  expectPending(false);
}

// A level-4 tick is stored alone, for 张三 and not for 张三丰; the running login is untouched.
TEST_F(PermissionSettingsTest, ALevel4TickIsSavedAloneForTheChosenOperator) {
  t.ctx().processValues().rights = of({Right::Sysgl});
  open();
  choose("张三");
  QTest::mouseClick(right("财务部"), Qt::LeftButton);
  expectPending(true);
  confirm();
  EXPECT_EQ(rightsOf(stored("张三")), of({Right::Jls, Right::Cwb}));
  EXPECT_EQ(stored("张三").value("权限级别").toString(), "4");
  EXPECT_EQ(rightsOf(stored("张三丰")), of({Right::Jls}));
  EXPECT_EQ(ticked(), of({Right::Jls, Right::Cwb}));
  EXPECT_FALSE(button(w, "确 定")->isEnabled());
  EXPECT_FALSE(button(w, "取 消")->isEnabled());
  expectPending(false);
  EXPECT_EQ(t.ctx().processValues().rights, of({Right::Sysgl}));
}

TEST_F(PermissionSettingsTest, ATypedLevelDecidesWhatIsStored) {
  open();
  // 2 -> 4: the boxes open with the stored rights; one unticked, the other five stay.
  t.dialogs().expect(Box::Exclamation, kTitle, "权限不可修改");
  choose("李四");
  typeInto(level(), "4");
  EXPECT_EQ(enabling(), "1111111+1");
  expectPending(true);
  QTest::mouseClick(right("经营部"), Qt::LeftButton);
  confirm();
  EXPECT_EQ(stored("李四").value("权限级别").toString(), "4");
  EXPECT_EQ(rightsOf(stored("李四")), of({Right::Glb, Right::Gcb, Right::Cwb, Right::Bab, Right::Jls}));

  // 4 -> 3: the boxes close; the rights of level 3 are stored whatever they show.
  choose("张三");
  QTest::mouseClick(right("系统管理"), Qt::LeftButton);
  typeInto(level(), "3");
  EXPECT_EQ(enabling(), "0000000+1");
  confirm();
  EXPECT_EQ(stored("张三").value("权限级别").toString(), "3");
  EXPECT_EQ(rightsOf(stored("张三")), *operators::levelDefaults("3"));
}

TEST_F(PermissionSettingsTest, LevelsAboveFourAndLevelOneAreRefusedAsTyped) {
  open();
  choose("张三");
  t.dialogs().expect(Box::Exclamation, "操作失败！", "级别不能大于4，请重新输入");
  typeInto(level(), "7");
  ASSERT_TRUE(t.dialogs().allShown());
  EXPECT_EQ(level()->text(), "4");  // the stored level again
  EXPECT_TRUE(level()->hasFocus());
  expectPending(true);

  t.dialogs().expect(Box::Exclamation, kTitle, "级别1为系统管理员，不能有多个，请重新输入！");
  typeInto(level(), "1");
  ASSERT_TRUE(t.dialogs().allShown());
  EXPECT_TRUE(level()->text().isEmpty());
  EXPECT_EQ(enabling(), "0000000+0");
  // Saving the emptied level is refused in words and writes nothing; the change stays pending.
  t.dialogs().expect(Box::Question, kTitle, "确定要保存吗？").expect(Box::Exclamation, "操作失败！", operators::unlistedLevelMessage());
  click(w, "确 定");
  ASSERT_TRUE(t.dialogs().allShown());
  EXPECT_EQ(stored("张三").value("权限级别").toString(), "4");
  expectPending(true);

  // "取 消": the stored values, the boxes by the stored level, the level box open again.
  click(w, "取 消");
  EXPECT_EQ(level()->text(), "4");
  EXPECT_EQ(enabling(), "1111111+1");
  EXPECT_TRUE(button(w, "退出权限设置")->isEnabled());
  EXPECT_TRUE(button(w, "确 定")->isEnabled());  // keeps its state
}

// After an earlier change, "取 消" opens the administrator's level box, and a level typed there
// is handled as for any operator.
TEST_F(PermissionSettingsTest, CancelOpensTheLevelBoxOfTheAdministrator) {
  open();
  choose("张三");
  QTest::mouseClick(right("财务部"), Qt::LeftButton);
  t.dialogs().expect(Box::Exclamation, kTitle, "权限不可修改");
  choose("管理员");
  EXPECT_EQ(enabling(), "0000000+0");
  click(w, "取 消");
  EXPECT_EQ(enabling(), "0000000+1");
  EXPECT_EQ(rightsOf(stored("张三")), of({Right::Jls}));  // the tick was never saved
  typeInto(level(), "4");
  EXPECT_EQ(enabling(), "1111111+1");
}

TEST_F(PermissionSettingsTest, APendingChangeKeepsTheWindowOpenUntilItIsSavedOrDropped) {
  open();
  choose("张三");
  QTest::mouseClick(right("财务部"), Qt::LeftButton);
  ASSERT_FALSE(button(w, "退出权限设置")->isEnabled());
  QCloseEvent closeBox;  // the window manager's close box comes as a spontaneous event
  QSpontaneKeyEvent::setSpontaneous(&closeBox);
  QApplication::sendEvent(w, &closeBox);
  settle();
  ASSERT_FALSE(w.isNull());
  EXPECT_TRUE(w->isVisible());
  click(w, "取 消");
  click(w, "退出权限设置");
  settle();
  EXPECT_TRUE(w.isNull());
}

// The program's shutdown closes the window all the same.
TEST_F(PermissionSettingsTest, TheShutdownClosesTheWindowWithAChangePending) {
  open();
  choose("张三");
  QTest::mouseClick(right("财务部"), Qt::LeftButton);
  t.ctx().screens().closeAll();
  settle();
  EXPECT_TRUE(w.isNull());
}

// Both screens of 系统管理 open from the desktop's list and from the menu bar.
TEST(SystemScreens, OpenFromTheDesktopListAndTheMenuBar) {
  for (const QString name : {"操作员管理", "权限设置"}) {
    SCOPED_TRACE(name.toStdString());
    for (bool fromMenu : {false, true}) {
      TestContext t;
      QImage(8, 8, QImage::Format_RGB32).save(t.ctx().imagePath("mainbg.jpg"), "JPG");  // the desktop's background
      addOperator(t.store(), "CZY00001", "管理员", "a", "1", Rights::all());
      t.ctx().processValues().rights = Rights::all();
      QMainWindow main;
      t.ctx().screens().setOwner(&main);
      if (fromMenu) {
        MainMenu menu(t.ctx(), main.menuBar(), &main, [] {});
        QAction* bar = main.menuBar()->findChild<QAction*>(name);
        ASSERT_TRUE(bar);
        bar->trigger();
      } else {
        Desktop desktop(t.ctx(), [] {}, &main);
        main.setCentralWidget(&desktop);
        main.show();
        click(&desktop, "系统管理");
        ScreenList* list = desktop.screenList();
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
        main.takeCentralWidget();
      }
      settle();
      EXPECT_TRUE(windowTitled(name));
      EXPECT_TRUE(t.dialogs().shown().empty());
      t.ctx().screens().closeAll();
      settle();
    }
  }
}

}  // namespace
}  // namespace quorvane::test
