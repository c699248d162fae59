// The desktop: buttons enabled by the rights, the screen list and its usable flag, opening
// screens by name, and the background picture from the title picture and from "背景设置".
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include "shell/departments.h"
#include "shell/screen_list.h"
#include "shell_run.h"

namespace quorvane::test {
namespace {

// Logs an operator in through the shell and looks at the desktop that opens: which buttons the
// rights enable, what the screen list holds and whether it may be used, and which picture lies
// behind it. as() adds the operator and the screens before logging in, and the other helpers read
// or click the desktop it opened. A picture chosen in the menu travels through the process values
// ppath and rpicture, while the title picture changes the background directly.
struct DesktopRun {
  // Logs in as an operator with these rights; every screen of the desktop can open.
  Desktop* as(const Rights& rights) {
    addOperator(run.t.store(), "CZY00001", "王五", "pw", "4", rights);
    QStringList all;
    for (const Department& d : departments()) all << d.screens;
    run.addScreens(all);
    return run.logIn("王五", "pw");
  }
  QStringList enabledButtons() {
    QStringList names;
    // Buttons without text are left out. The names come in findChildren() order, and the expected
    // lists follow it.
    for (QToolButton* b : run.shell->desktop()->findChildren<QToolButton*>())
      if (b->isEnabled() && !b->text().isEmpty()) names << b->text();
    return names;
  }
  ScreenList* list() { return run.shell->desktop()->screenList(); }
  QStringList listed() {
    QStringList names;
    for (int i = 0; i < list()->count(); ++i) names << list()->item(i)->text();
    return names;
  }
  void clickItem(const QString& name) {
    // Exactly one match is required, so a name listed twice fails here. visualItemRect() gives
    // viewport coordinates, hence the click goes to the viewport.
    const QList<QListWidgetItem*> found = list()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(found.front()).center());
  }
  void press(const QString& caption) { click(run.shell->desktop(), caption); }

  ShellRun run;
};

class DesktopTest : public ::testing::Test, public DesktopRun {};

TEST_F(DesktopTest, ButtonsFollowTheRights) {
  struct Case {
    Rights rights;
    QStringList enabled;
  };
  // The third row sets the rights by position: the third, sixth and seventh are 工程部, 经理室 and 系统管理.
  // 帮助 and 退出 need no right.
  const Case cases[] = {
      {Rights(), {"帮助", "退出"}},
      {Rights::only(Right::Glb), {"管理部", "帮助", "退出"}},
      {{false, false, true, false, false, true, true}, {"工程部", "经理室", "系统管理", "帮助", "退出"}},
      {Rights::all(), {"经营部", "管理部", "工程部", "财务部", "保安部", "经理室", "系统管理", "帮助", "退出"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enabled.join(' ').toStdString());
    // A fresh run for each case, because as() adds the operator CZY00001 again and logs in anew.
    DesktopRun one;
    one.as(c.rights);
    EXPECT_EQ(one.enabledButtons(), c.enabled);
    EXPECT_EQ(one.listed(), departments().front().screens);  // 经营部's names whatever the rights
    // The names are listed even for an operator without the department's right; the usable flag is
    // what stops a click from opening them.
    EXPECT_EQ(one.list()->usable(), c.rights.has(Right::Jyb));
  }
}

TEST_F(DesktopTest, OnlyManagementRight) {
  as(Rights::only(Right::Glb));
  run.dialogs().expect(Box::Stop, "系统提示", "此功能不可用！");
  clickItem("小区信息登记");
  EXPECT_TRUE(run.dialogs().allShown());
  EXPECT_TRUE(run.openScreenNames().isEmpty());

  press("管理部");
  EXPECT_EQ(listed(), (QStringList{"业主信息登记", "人口信息查询", "小区投诉登记", "小区投诉查询", "小区员工管理", "系统数据设定"}));
  EXPECT_TRUE(list()->usable());
  clickItem("业主信息登记");
  EXPECT_EQ(run.openScreenNames(), QStringList{"业主信息登记"});
  // The buttons change no right: the menu's 经营部 bars stay dimmed.
  EXPECT_EQ(run.enabledBars("经营部"), QStringList{"退出"});
  EXPECT_EQ(run.enabledBars("管理部").size(), 6);
}

TEST_F(DesktopTest, WithoutRightsHelpOpensBothOfItsScreens) {
  as(Rights());
  press("帮助");
  EXPECT_EQ(listed(), (QStringList{"帮助", "关于本软件"}));
  clickItem("帮助");
  clickItem("关于本软件");
  EXPECT_EQ(run.openScreenNames(), (QStringList{"帮助", "关于本软件"}));
}

TEST_F(DesktopTest, EveryRightOpensListedScreensOnceEach) {
  as(Rights::all());
  clickItem("小区信息登记");
  press("系统管理");
  EXPECT_EQ(listed(), (QStringList{"操作员管理", "权限设置"}));  // 设置本单位信息 only through the menu
  press("保安部");
  const QRect rect = list()->visualItemRect(list()->item(1));
  // A double click presses the button twice, yet the screen may open just once. The single click
  // below checks the same for a screen already open.
  QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
  clickItem("保安排班查询");  // open already: brought forward, not opened again
  EXPECT_EQ(run.openScreenNames(), (QStringList{"小区信息登记", "保安排班查询"}));
}

TEST_F(DesktopTest, AScreenNotBuiltSaysSo) {
  // Not done through as(), which would make the departments' screens openable and so defeat the
  // test.
  addOperator(run.t.store(), "CZY00001", "王五", "pw", "1", Rights::all());
  run.logIn("王五", "pw");
  const QString unbuilt = run.unbuiltScreen();
  if (unbuilt.isEmpty()) GTEST_SKIP() << "every screen is built";
  list()->fill({unbuilt}, QIcon());
  run.dialogs().expect(Box::Stop, "系统提示", "");
  clickItem(unbuilt);
  EXPECT_TRUE(run.dialogs().allShown());
  EXPECT_TRUE(run.openScreenNames().isEmpty());
}

TEST_F(DesktopTest, TitlePictureChangesTheBackground) {
  Desktop* d = as(Rights());
  EXPECT_EQ(d->backgroundPath(), run.ctx().imagePath("mainbg.jpg"));
  EXPECT_FALSE(d->background().isNull());
  // Taken as the first tool button among the children; the tooltip below confirms that it is the
  // title picture.
  auto* title = qobject_cast<QToolButton*>(d->findChildren<QToolButton*>().value(0));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->toolTip(), "单击可以更换主界面背景图片");

  const QString red = run.writePicture("red.bmp", Qt::red);
  run.dialogs().expectOpenFile(red);
  title->click();
  EXPECT_EQ(d->backgroundPath(), red);
  // A bitmap keeps its colours exactly, so a pixel can be compared; the JPEG of the login test is
  // checked by its path alone.
  EXPECT_EQ(d->background().toImage().pixelColor(0, 0), QColor(Qt::red));
  EXPECT_FALSE(run.processValues().rpicture);
  EXPECT_TRUE(run.processValues().ppath.isEmpty());

  run.dialogs().expectOpenFile("");  // cancelled: nothing changes
  title->click();
  EXPECT_EQ(d->backgroundPath(), red);

  const QString broken = run.t.folder() + "/broken.jpg";
  QFile f(broken);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The name says JPEG but the bytes do not decode, so it is the loading that fails: an error box
  // comes up and the red picture stays.
  f.write("not a picture");
  f.close();
  run.dialogs().expectOpenFile(broken).expect(Box::Error, "系统提示", "");
  title->click();
  EXPECT_EQ(d->backgroundPath(), red);
  EXPECT_TRUE(run.dialogs().allShown());
}

TEST_F(DesktopTest, PictureChosenBeforeTheLoginShowsWhenTheDesktopOpens) {
  run.toLogin();
  const QString blue = run.writePicture("blue.jpg", Qt::blue);
  run.dialogs().expectOpenFile(blue);
  // With no desktop yet, the menu just records the choice in ppath and rpicture. The desktop takes
  // it up when it opens and the flag is cleared.
  run.bar("系统管理", "背景设置")->trigger();
  EXPECT_EQ(run.processValues().ppath, blue);
  EXPECT_TRUE(run.processValues().rpicture);

  run.pressLogin();  // first start
  settle();
  ASSERT_NE(run.shell->desktop(), nullptr);
  EXPECT_EQ(run.shell->desktop()->backgroundPath(), blue);
  EXPECT_FALSE(run.processValues().rpicture);
}

TEST_F(DesktopTest, MenuPictureIsAppliedByTheTimerAndWaitsForAPath) {
  Desktop* d = as(Rights());
  run.processValues().rpicture = true;  // no path yet: nothing changes, the flag stays
  // Called directly, so the check does not depend on when the timer fires. The flag has to outlast
  // a call without a path, or a path set later would not be picked up.
  d->applyChosenPicture();
  EXPECT_TRUE(run.processValues().rpicture);
  EXPECT_EQ(d->backgroundPath(), run.ctx().imagePath("mainbg.jpg"));

  const QString green = run.writePicture("green.bmp", Qt::green);
  run.dialogs().expectOpenFile(green);
  run.bar("系统管理", "背景设置")->trigger();
  // The cleared flag is the sign that the timer has taken the choice, so the path is read only
  // after it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !run.processValues().rpicture; }, 2000));  // the 10 ms timer
  EXPECT_EQ(d->backgroundPath(), green);
}

}  // namespace
}  // namespace quorvane::test
