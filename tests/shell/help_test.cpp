// The help browser (its tree, the texts a click shows, the comparison mode it leaves) and the
// About box; both open before any login from the menu bar and from the desktop's 帮助 list.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include "shell/help_browser.h"
#include "shell/help_texts.h"
#include "shell/screen_list.h"
#include "shell_run.h"

namespace quorvane::test {
namespace {

// Opens the help screen on a context of its own and keeps pointers to its tree and its text box.
// The default member initialisers run before the constructor body, so the body's assignments
// stand. A window that did not open leaves tree and text null; the first test asserts both before
// it uses them, and the methods below dereference them unchecked.
struct Browser {
  Browser() {
    window = t.ctx().screens().open(QStringLiteral("帮助"));
    // The lookup is skipped for a null window, so a failed opening reaches the test as null
    // pointers instead of a crash in the constructor.
    tree = window ? window->findChild<QTreeWidget*>() : nullptr;
    text = window ? window->findChild<QPlainTextEdit*>() : nullptr;
  }
  // Compares captions exactly, and on the outer level alone. A miss is recorded as a failure that
  // does not stop the test, and null is returned.
  QTreeWidgetItem* top(const QString& caption) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      if (tree->topLevelItem(i)->text(0) == caption) return tree->topLevelItem(i);
    ADD_FAILURE() << "no top node " << caption.toStdString();
    return nullptr;
  }
  // Needs the department as well as the screen, because a screen such as 系统数据设定 stands under two
  // of them. A missing department skips the loop through the dept check and so reports two
  // failures, one from top and one from here.
  QTreeWidgetItem* node(const QString& department, const QString& screen) {
    QTreeWidgetItem* dept = top(department);
    for (int i = 0; dept && i < dept->childCount(); ++i)
      if (dept->child(i)->text(0) == screen) return dept->child(i);
    ADD_FAILURE() << "no node " << screen.toStdString() << " under " << department.toStdString();
    return nullptr;
  }
  // A click on the node as the user makes it (its department opened first by its plus sign).
  void clickNode(QTreeWidgetItem* item) {
    // An item under a collapsed parent has no visible rectangle to click. Expanding through the
    // tree's own call opens the department without sending it a click, so a test sees the effect
    // of the item's click alone.
    if (item->parent()) tree->expandItem(item->parent());
    // visualItemRect gives viewport coordinates, so the item has to be scrolled into view before
    // its centre can be hit.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
  }
  QString shown() const { return text->toPlainText(); }

  TestContext t;
  QWidget* window = nullptr;
  QTreeWidget* tree = nullptr;
  QPlainTextEdit* text = nullptr;
};

TEST(HelpBrowser, TreeOfEightDepartmentsWithTheirScreensCollapsedAndNoTextAtOpening) {
  Browser b;
  ASSERT_TRUE(b.tree && b.text);
  EXPECT_EQ(b.window->windowTitle(), "帮助");
  EXPECT_TRUE(b.shown().isEmpty());
  // Window flags are a bit set: the maximise bit has to be absent while the close bit is present.
  EXPECT_FALSE(b.window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(b.window->windowFlags() & Qt::WindowCloseButtonHint);

  struct Top {
    const char* caption;
    const char* key;
    QStringList screens;
  };
  // Compared by position with the tree, so the order of the departments and the order of the
  // screens inside each are both part of what is checked.
  const Top expected[] = {
      {"经营部", "jyb", {"小区信息生成", "大楼信息生成", "房屋信息生成", "小区信息登记", "大楼信息登记", "房屋信息登记", "系统数据设定"}},
      {"管理部", "glb", {"业主信息登记", "人口信息查询", "小区投诉登记", "小区投诉查询", "小区员工管理", "系统数据设定"}},
      {"工程部", "gcb", {"装修队登记", "维修信息登记", "维修信息查询", "装修信息登记", "装修信息查询"}},
      {"财务部", "cwb", {"收费登记管理", "水费查询管理", "电费查询管理", "煤气费查询管理", "采暖费查询管理", "其它费用查询管理"}},
      {"保安部", "bab", {"保安排班管理", "保安排班查询"}},
      {"经理室", "jls",
       {"小区资源统计", "业主信息查询", "人口信息查询", "小区投诉查询", "小区员工查询", "装修信息查询", "维修信息查询", "保安排班查询"}},
      {"系统管理", "sysgl", {"操作员管理", "权限设置"}},
      {"帮助", "", {}},
  };
  // Stops the test on a wrong count, because the loop would otherwise read top nodes that do not
  // exist.
  ASSERT_EQ(b.tree->topLevelItemCount(), 8);
  for (int i = 0; i < 8; ++i) {
    QTreeWidgetItem* top = b.tree->topLevelItem(i);
    SCOPED_TRACE(expected[i].caption);
    EXPECT_EQ(top->text(0), QString::fromUtf8(expected[i].caption));
    // The node carries the department's key in UserRole and its picture number in the role after
    // it.
    EXPECT_EQ(top->data(0, Qt::UserRole).toString(), QString::fromUtf8(expected[i].key));
    // Pictures are numbered from 1 in tree order: 经营部 has 1 and 帮助 has 8, which leaves 9 as the
    // one picture shared by the screen nodes.
    EXPECT_EQ(top->data(0, Qt::UserRole + 1).toInt(), i + 1);  // picture of its own
    EXPECT_FALSE(top->isExpanded());
    QStringList screens;
    for (int c = 0; c < top->childCount(); ++c) {
      screens << top->child(c)->text(0);
      EXPECT_EQ(top->child(c)->data(0, Qt::UserRole + 1).toInt(), 9);  // the screens' picture
    }
    EXPECT_EQ(screens, expected[i].screens);
  }
  // The own organisation is reached from the menu bar alone, the About box is no screen node.
  for (const char* absent : {"设置本单位信息", "关于本软件"})
    EXPECT_TRUE(b.tree->findItems(QString::fromUtf8(absent), Qt::MatchExactly | Qt::MatchRecursive).isEmpty()) << absent;
}

TEST(HelpBrowser, ADepartmentShowsNothingAndAScreenItsText) {
  Browser b;
  // The text box is still empty from the opening, so this shows that a department's click writes
  // nothing into it.
  b.clickNode(b.top("经营部"));
  EXPECT_TRUE(b.shown().isEmpty());
  b.clickNode(b.node("经营部", "小区信息生成"));
  EXPECT_TRUE(b.shown().startsWith("   《小区信息生成》"));
  // Two pieces after the split mean one line break, that is two paragraphs.
  EXPECT_EQ(b.shown().split('\n').size(), 2);
  // A department clicked after a screen leaves the screen's text standing; 帮助 has a text.
  const QString generation = b.shown();
  // 财务部 has no text of its own, so the box has to keep what the last screen node put there.
  b.clickNode(b.top("财务部"));
  EXPECT_EQ(b.shown(), generation);
  b.clickNode(b.top("帮助"));
  EXPECT_TRUE(b.shown().startsWith("   《帮助》"));
}

TEST(HelpBrowser, ScreensUnderTwoDepartmentsShowOneText) {
  Browser b;
  // The two arrays run in parallel: index i names the same screen in both, with its later
  // department here and its earlier one in the array below. For i = 1, 人口信息查询 is read under 管理部
  // first and then under 经理室.
  const std::pair<const char*, const char*> shared[] = {
      {"系统数据设定", "管理部"}, {"人口信息查询", "经理室"}, {"小区投诉查询", "经理室"},
      {"装修信息查询", "经理室"}, {"维修信息查询", "经理室"}, {"保安排班查询", "经理室"},
  };
  const std::pair<const char*, const char*> first[] = {
      {"系统数据设定", "经营部"}, {"人口信息查询", "管理部"}, {"小区投诉查询", "管理部"},
      {"装修信息查询", "工程部"}, {"维修信息查询", "工程部"}, {"保安排班查询", "保安部"},
  };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(shared[i].first);
    b.clickNode(b.node(QString::fromUtf8(first[i].second), QString::fromUtf8(first[i].first)));
    const QString once = b.shown();
    EXPECT_TRUE(once.contains(QStringLiteral("《%1》").arg(QString::fromUtf8(shared[i].first))));
    // Without a different text in between, the last comparison would pass even if the second
    // node's click did nothing.
    b.clickNode(b.top("帮助"));  // something else in between
    b.clickNode(b.node(QString::fromUtf8(shared[i].second), QString::fromUtf8(shared[i].first)));
    EXPECT_EQ(b.shown(), once);
  }
}

TEST(HelpBrowser, ANodeClickLeavesTheComparisonModeExact) {
  Browser b;
  for (QTreeWidgetItem* item : {b.top("经营部"), b.node("系统管理", "权限设置")}) {
    // Set again on each pass, so that the second node cannot pass on the Exact left by the first.
    // One item is a department without a text and the other a screen, so the reset must not depend
    // on a text being found.
    b.t.ctx().processValues().compareMode = CompareMode::Prefix;  // as a login leaves it
    b.clickNode(item);
    EXPECT_EQ(b.t.ctx().processValues().compareMode, CompareMode::Exact) << item->text(0).toStdString();
  }
  EXPECT_TRUE(b.shown().startsWith("   《权限设置》"));
}

TEST(HelpBrowser, ExitButtonClosesTheWindow) {
  Browser b;
  // A QPointer turns null when its widget is destroyed, so the check below tells a deleted window
  // from one that is merely hidden.
  QPointer<QWidget> window = b.window;
  click(window, "退出帮助信息窗口");
  settle();
  EXPECT_TRUE(window.isNull());
}

// Every screen node has its text and 帮助 has one: 31, in the form the office reads them.
TEST(HelpTexts, OnePerScreenInTheirForm) {
  // Collects each screen name once, however many departments list it. The tree's 36 screen nodes
  // hold six names twice, which leaves 30, and 帮助 makes 31.
  QStringList names;
  for (const HelpTopic& topic : helpTopics())
    for (const QString& s : topic.screens)
      if (!names.contains(s)) names << s;
  names << QStringLiteral("帮助");
  ASSERT_EQ(names.size(), 31);
  QStringList texts;
  for (const HelpText& h : helpTexts()) texts << h.name;
  // With as many texts as names, and each name finding its own text in the loop below, no text is
  // left over without a node.
  EXPECT_EQ(texts.size(), 31);
  const QStringList twoParagraphs = {"小区信息生成", "业主信息登记", "帮助"};
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const std::optional<QString> text = helpTextFor(name, CompareMode::Exact);
    ASSERT_TRUE(text);
    const QStringList paragraphs = text->split('\n');
    EXPECT_EQ(paragraphs.size(), twoParagraphs.contains(name) ? 2 : 1);
    for (const QString& p : paragraphs) {
      // Each paragraph is indented by exactly three blanks; a fourth fails the second condition.
      EXPECT_TRUE(p.startsWith("   ") && !p.startsWith("    ")) << p.toStdString();
      EXPECT_GT(p.size(), 30);
    }
    EXPECT_TRUE(paragraphs.front().startsWith(QStringLiteral("   《%1》").arg(name)));
    // Matches a pair of square brackets with at least one character between them, which is how the
    // texts write a button.
    EXPECT_TRUE(text->contains(QRegularExpression(QStringLiteral("\\[[^\\]]+\\]")))) << "names no button";
  }
  // A department has no text; the exact comparison takes no beginning of a name for the name.
  EXPECT_FALSE(helpTextFor(QStringLiteral("经营部"), CompareMode::Exact));
  // 小区信息 begins both 小区信息生成 and 小区信息登记, so a comparison by prefix would have found a text here.
  EXPECT_FALSE(helpTextFor(QStringLiteral("小区信息"), CompareMode::Exact));
}

TEST(AboutBox, NamesTheProgramAndItsVersionAndClosesWithOk) {
  TestContext t;
  QPointer<QWidget> about = t.ctx().screens().open(QStringLiteral("关于本软件"));
  ASSERT_TRUE(about);
  EXPECT_EQ(about->windowTitle(), "关于Quorvane");
  EXPECT_FALSE(about->windowFlags() & Qt::WindowMaximizeButtonHint);
  // Kept above the other windows as every screen window is: it belongs to the main window.
  EXPECT_TRUE(qobject_cast<ScreenWindow*>(about.data()));
  QStringList lines;
  for (QLabel* l : about->findChildren<QLabel*>()) lines << l->text();
  // Asserted before the list is indexed. The labels are taken in the order of the window's
  // children, so title and version have to stay the first two.
  ASSERT_EQ(lines.size(), 5);  // title, version, three maker's lines
  EXPECT_EQ(lines[0], "Quorvane");
  EXPECT_EQ(lines[1], "版本号：v3.0");
  click(about, "确定");
  settle();
  EXPECT_TRUE(about.isNull());
}

TEST(HelpAndAbout, OpenBeforeAnyLoginFromTheMenuAndForEveryOperatorFromTheDesktop) {
  {
    // The first run lives in a block of its own, so its shell and windows are gone before the
    // second starts and cannot satisfy the second run's window checks.
    ShellRun run;
    run.shell->start();
    run.bar("帮助", "帮助")->trigger();
    run.bar("帮助", "关于本软件...")->trigger();
    settle();
    EXPECT_TRUE(windowTitled("帮助"));
    EXPECT_TRUE(windowTitled("关于Quorvane"));
    EXPECT_EQ(run.openScreenNames(), (QStringList{"帮助", "关于本软件"}));
    run.ctx().screens().closeAll();
  }
  ShellRun run;
  // Rights() grants nothing, so whatever this operator can open from the desktop needs no right.
  addOperator(run.t.store(), "CZY00001", "王五", "pw", "4", Rights());
  Desktop* desktop = run.logIn("王五", "pw");
  ASSERT_TRUE(desktop);
  click(desktop, "帮助");
  ScreenList* list = desktop->screenList();
  // Clicks each entry of the list in turn; the windows are looked for only after the last click,
  // so both must be open side by side.
  for (int i = 0; i < list->count(); ++i)
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
  settle();
  EXPECT_TRUE(windowTitled("帮助"));
  EXPECT_TRUE(windowTitled("关于Quorvane"));
  run.ctx().screens().closeAll();
}

}  // namespace
}  // namespace quorvane::test
