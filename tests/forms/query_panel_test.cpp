// The query panel in both styles, driven as a user does, over a small table of charges whose
// keys run against their stored order (the first record stored has the largest number), so a
// result sorted by the key and one in stored order come out reversed.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTest>

#include "forms/inputs/inputs.h"
#include "forms/query_panel/query_panel.h"
#include "support/server_pass.h"
#include "support/sqlite_access.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;


namespace {

// Gives SCOPED_TRACE a word for the style, so that a failure inside a loop over both styles tells
// which one it came from.
const char* styleName(QueryStyle s) { return s == QueryStyle::Keyed ? "keyed" : "plain"; }

// The style is the one setting that varies between tests. No label is set here for the two date
// boxes, and Panel finds them under "起始日期：" and "结束日期：". The date caption and list label must
// match the strings the tests look up.
QueryScreenConfig chargesConfig(QueryStyle style) {
  return {.caption = "查询测试", .table = "tabsmoney", .style = style, .fields = {"户主姓名", "房间编号"},
          .key = "水表编号", .listLabel = "水费信息列表：", .dateField = "计费终止日期",
          .dateCaption = "按计费终止日期查询："};
}

// The default date lets a test that doesn't care about dates give names alone, as owners() does.
struct Charge {
  QString owner;
  QDate ends = QDate(2026, 11, 30);
};

// Stores the charges in the given order, numbered from the last one up.
void storeCharges(Store& store, const QVector<Charge>& charges) {
  // Three charges are numbered SB00003, SB00002, SB00001 in the order stored. Padding to five
  // digits makes the text order of the keys the same as their number order.
  const int n = charges.size();
  // A failed ASSERT_TRUE returns from this helper alone; the calling test goes on with the charges
  // stored so far, its failure already recorded.
  for (int i = 0; i < n; ++i)
    ASSERT_TRUE(store.insert("tabsmoney", {{"水表编号", QString("SB%1").arg(n - i, 5, 10, QChar('0'))},
                                           {"户主姓名", charges[i].owner},
                                           {"房间编号", "花园小区1号楼101"},
                                           {"计费终止日期", charges[i].ends}})
                    .ok());
}

// The names keep their order, so the first one gets the largest number in storeCharges().
QVector<Charge> owners(const QStringList& names) {
  QVector<Charge> list;
  for (const QString& n : names) list.push_back({n});
  return list;
}

// A query panel on screen, with handles on its inputs.
struct Panel {
  // The model tester watches the result model from before the first show, so an inconsistent row
  // or column signal in a later search is reported as well.
  explicit Panel(TestContext& t, QueryStyle style) : panel(t.ctx(), chargesConfig(style)), tester(panel.results()) {
    // The constructor doesn't wait for the window to become active. Tests here read
    // panel.focusWidget(), which Qt keeps for an inactive window too; one that reads
    // QApplication::focusWidget() has to wait for activation first.
    panel.show();
    panel.activateWindow();
  }
  QWidget* root() { return &panel; }
  QAbstractButton* conditionBox() { return button(root(), "请选择查询条件："); }
  QAbstractButton* dateBox() { return button(root(), "按计费终止日期查询："); }
  QComboBox* fields() { return panel.conditionInputs()->fieldList(); }
  QComboBox* ops() { return panel.conditionInputs()->operatorList(); }
  QLineEdit* value() { return panel.conditionInputs()->valueBox(); }
  QLineEdit* start() { return inputAs<QLineEdit>(root(), "起始日期："); }
  QLineEdit* end() { return inputAs<QLineEdit>(root(), "结束日期："); }
  QStringList opList() { return panel.conditionInputs()->operators(); }

  // Ticks the box only if it is off, since a second click would untick it; a test can therefore
  // call this repeatedly to change a condition. The operator is chosen before the text because it
  // decides whether the value box accepts any.
  void condition(const QString& field, const QString& op, const QString& text) {
    if (!conditionBox()->isChecked()) QTest::mouseClick(conditionBox(), Qt::LeftButton);
    typeInto(fields(), field);
    typeInto(ops(), op);
    // "All" disables the value box, so the text is dropped for that operator.
    if (value()->isEnabled()) typeInto(value(), text);
  }
  // Like condition(), it leaves a ticked box alone and just retypes the dates. They are typed as
  // month, day and year without the dots: "110126" is 1 November 2026.
  void dates(const QString& from, const QString& to) {
    if (!dateBox()->isChecked()) QTest::mouseClick(dateBox(), Qt::LeftButton);
    typeInto(start(), from);
    typeInto(end(), to);
  }
  // Loads the remaining pages before reading, so the list covers the whole result and not just the
  // rows fetched so far. Calling it therefore changes the model's state.
  QStringList shown(const QString& field = "户主姓名") {
    GridModel* m = panel.results();
    while (m->canFetchMore()) m->fetchMore();
    QStringList list;
    // The column is looked up in the table definition, which works as long as the grid shows the
    // fields in the definition's order.
    const int column = tableDef("tabsmoney").indexOf(field);
    for (int r = 0; r < m->rowCount(); ++r) list << m->index(r, column).data().toString();
    return list;
  }

  // Must stay declared before the tester: members are built in this order, and the tester takes
  // its model from the panel. In destruction the tester goes first, while the model still exists.
  QueryPanel panel;
  QAbstractItemModelTester tester;
};

TEST(QueryPanel, OpensOnTheWholeTableInStoredOrderWithTheConditionInputsOff) {
  for (QueryStyle style : {QueryStyle::Keyed, QueryStyle::Plain}) {
    SCOPED_TRACE(styleName(style));
    TestContext t;
    // These get the numbers SB00003, SB00002 and SB00001, so seeing them as 甲, 乙, 丙 shows that the
    // opening list isn't sorted by key.
    storeCharges(t.store(), owners({"甲", "乙", "丙"}));
    Panel p(t, style);
    EXPECT_EQ(p.shown(), QStringList({"甲", "乙", "丙"}));
    EXPECT_EQ(p.panel.results()->columnCount(), tableDef("tabsmoney").fields.size());
    EXPECT_EQ(p.panel.results()->headerData(0, Qt::Horizontal).toString(), "水表编号");
    EXPECT_EQ(input(p.root(), "水费信息列表："), p.panel.grid());
    EXPECT_FALSE(p.conditionBox()->isChecked());
    EXPECT_FALSE(p.dateBox()->isChecked());
    EXPECT_FALSE(p.fields()->isEnabled());
    EXPECT_FALSE(p.ops()->isEnabled());
    EXPECT_FALSE(p.value()->isEnabled());
    EXPECT_FALSE(p.start()->isEnabled());
    EXPECT_FALSE(p.end()->isEnabled());
    EXPECT_EQ(p.fields()->currentText(), "户主姓名");
    // No operator is chosen at opening, so a search on the condition needs one picked first.
    EXPECT_EQ(p.ops()->currentIndex(), -1);
    // At opening "<" stands before ">". Once the date box has been ticked and unticked the two
    // come the other way round, as the check box test expects.
    EXPECT_EQ(p.opList(), QStringList({"All", "like", "=", "<", ">"}));
    EXPECT_EQ(characterLimit(p.value()), 50);
    EXPECT_TRUE(p.panel.grid()->editTriggers() == QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(p.panel.windowFlags() & Qt::WindowMaximizeButtonHint);
  }
}

// The empty list of found names has two effects in the loop: the "no record" box is expected, and
// the grid must end up with no rows.
struct SearchCase {
  const char* name;
  QueryStyle style;
  QStringList stored;  // owner names in stored order (numbers run the other way)
  QString op, value;
  QStringList found;   // owner names in the order shown; empty: "无此记录！"
};

TEST(QueryPanel, ConditionSearchComparesAsEachStyleSays) {
  const QueryStyle K = QueryStyle::Keyed, P = QueryStyle::Plain;
  // Typed with blanks around it, 张三 still matches in the keyed style, so they don't count.
  // Equality then leaves 张三丰 out, while the plain style's begins-with takes both.
  const QStringList names{"张三", "张三丰", "李四"};
  // Stored as A=SB00004, B=SB00003, BC=SB00002, C=SB00001. Keyed "<" includes the value itself and
  // gives B, A by number; keyed ">" excludes it and gives C, BC. The plain style excludes it both
  // ways and keeps stored order, except that its "All" sorts by number.
  const QStringList letters{"A", "B", "BC", "C"};
  // 王三丰 has the smallest number and 张三 the largest. The three names containing 三 thus come out in
  // opposite orders in the two styles, with 李四 left out of both.
  const QStringList three{"张三", "三毛", "李四", "王三丰"};
  // The quote, percent and underscore rows guard against typed text being read as SQL. As a
  // pattern, "a_" followed by anything would match a_b, ab and axb; taken literally it matches a_b
  // alone. Likewise "10%" begins none of the stored names, though as a pattern it would match all
  // three.
  const SearchCase cases[] = {
      {"keyed = is equality", K, names, "=", " 张三 ", {"张三"}},
      {"plain = is begins-with", P, names, "=", "张三", {"张三", "张三丰"}},
      {"keyed < B takes B, not BC", K, letters, "<", "B", {"B", "A"}},
      {"keyed > B takes BC, not B", K, letters, ">", "B", {"C", "BC"}},
      {"plain < B", P, letters, "<", "B", {"A"}},
      {"plain > B", P, letters, ">", "B", {"BC", "C"}},
      {"keyed like, by number", K, three, "like", "三", {"王三丰", "三毛", "张三"}},
      {"plain like, stored order", P, three, "like", "三", {"张三", "三毛", "王三丰"}},
      {"quote is a character", K, {"O'Neil", "ONeil"}, "like", "'", {"O'Neil"}},
      {"quote in equality", K, {"O'Neil", "ONeil"}, "=", "O'Neil", {"O'Neil"}},
      {"percent is a character", P, {"100%", "1000", "100"}, "like", "%", {"100%"}},
      {"percent begins nothing", P, {"100%", "1000", "100"}, "=", "10%", {}},
      {"underscore is a character", K, {"a_b", "ab", "axb"}, "like", "_", {"a_b"}},
      {"underscore in begins-with", P, {"a_b", "ab", "axb"}, "=", "a_", {"a_b"}},
      {"plain All sorts by number", P, letters, "All", "", {"C", "BC", "B", "A"}},
      {"keyed All sorts by number", K, letters, "All", "", {"C", "BC", "B", "A"}},
      {"nothing matches", K, names, "=", "张", {}},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestContext t;
    storeCharges(t.store(), owners(c.stored));
    Panel p(t, c.style);
    p.condition("户主姓名", c.op, c.value);
    // Announced before the click, because the box comes up while the click is being handled.
    if (c.found.isEmpty()) t.dialogs().expect(Box::Exclamation, "信息窗口", "无此记录！");
    click(p.root(), "查询");
    EXPECT_TRUE(t.dialogs().allShown());
    // A search that finds nothing empties the grid, unlike a refused search, which leaves the
    // earlier result standing.
    EXPECT_EQ(p.shown(), c.found);
  }
}

TEST(QueryPanel, SearchForAllOnAnEmptyTableIsQuietOnlyInTheKeyedStyle) {
  for (QueryStyle style : {QueryStyle::Keyed, QueryStyle::Plain}) {
    SCOPED_TRACE(styleName(style));
    TestContext t;
    Panel p(t, style);
    p.condition("户主姓名", "All", "");
    // The keyed style's silence belongs to "All" on an empty table, not to the style as a whole:
    // its "=" search without a match does show this box.
    if (style == QueryStyle::Plain) t.dialogs().expect(Box::Exclamation, "信息窗口", "无此记录！");
    click(p.root(), "查询");
    EXPECT_TRUE(t.dialogs().allShown());
    EXPECT_EQ(p.panel.results()->rowCount(), 0);
  }
}

TEST(QueryPanel, DateRangeIncludesBothEndsAndCombinesWithTheCondition) {
  for (QueryStyle style : {QueryStyle::Keyed, QueryStyle::Plain}) {
    SCOPED_TRACE(styleName(style));
    TestContext t;
    // The first and last charges lie one day outside November, and two others fall exactly on its
    // first and last day, so an end wrongly left out or a day too many changes the result.
    storeCharges(t.store(), {{"张三", QDate(2026, 10, 31)}, {"张三", QDate(2026, 11, 1)}, {"李四", QDate(2026, 11, 15)},
                             {"张三丰", QDate(2026, 11, 30)}, {"张三", QDate(2026, 12, 1)}});
    Panel p(t, style);
    p.dates("110126", "113026");
    click(p.root(), "查询");
    // The three charges in range are numbered SB00004, SB00003 and SB00002 in stored order, which
    // is why the keyed list runs from the 30th back to the 1st.
    EXPECT_EQ(p.shown("计费终止日期"), style == QueryStyle::Keyed ? QStringList({"11.30.26", "11.15.26", "11.01.26"})
                                                                : QStringList({"11.01.26", "11.15.26", "11.30.26"}));
    // The date range stays ticked, so both must hold. Of the three charges named 张三, just the one
    // of 1 November is in range; 张三丰 joins it in the plain style through begins-with.
    p.condition("户主姓名", "=", "张三");
    click(p.root(), "查询");
    EXPECT_EQ(p.shown(), style == QueryStyle::Keyed ? QStringList({"张三"}) : QStringList({"张三", "张三丰"}));

    QTest::mouseClick(p.conditionBox(), Qt::LeftButton);  // the date range alone again
    p.dates("113026", "110126");                          // start after end
    // A reversed range isn't refused as bad input. It is searched like any other and ends in the
    // ordinary "no record" box.
    t.dialogs().expect(Box::Exclamation, "信息窗口", "无此记录！");
    click(p.root(), "查询");
    EXPECT_TRUE(p.shown().isEmpty());
  }
}

TEST(QueryPanel, CheckBoxesSwitchTheInputsTheOperatorListAndTheFocus) {
  TestContext t;
  Panel p(t, QueryStyle::Keyed);
  QTest::mouseClick(p.conditionBox(), Qt::LeftButton);
  EXPECT_TRUE(p.fields()->isEnabled());
  EXPECT_TRUE(p.ops()->isEnabled());
  EXPECT_TRUE(p.value()->isEnabled());
  EXPECT_EQ(p.panel.focusWidget(), p.fields());

  QTest::mouseClick(p.dateBox(), Qt::LeftButton);
  // "All" can't be combined with a date range, so ticking the date box takes it off the list.
  EXPECT_EQ(p.opList(), QStringList({"like", "=", ">", "<"}));
  EXPECT_TRUE(p.start()->isEnabled());
  EXPECT_TRUE(p.end()->isEnabled());
  EXPECT_EQ(p.panel.focusWidget(), p.start());
  QTest::mouseClick(p.dateBox(), Qt::LeftButton);
  EXPECT_EQ(p.opList(), QStringList({"All", "like", "=", ">", "<"}));
  EXPECT_FALSE(p.start()->isEnabled());

  // "All" empties and disables the value box, and it stays so through untick and tick.
  typeInto(p.value(), "张三");
  typeInto(p.ops(), "All");
  EXPECT_TRUE(p.value()->text().isEmpty());
  EXPECT_FALSE(p.value()->isEnabled());
  QTest::mouseClick(p.conditionBox(), Qt::LeftButton);
  EXPECT_FALSE(p.fields()->isEnabled());
  // The field list that could have held the focus is disabled now, so the focus goes on to the
  // date box.
  EXPECT_EQ(p.panel.focusWidget(), p.dateBox());
  QTest::mouseClick(p.conditionBox(), Qt::LeftButton);
  EXPECT_EQ(p.ops()->currentText(), "All");
  EXPECT_FALSE(p.value()->isEnabled());
  EXPECT_TRUE(p.value()->text().isEmpty());
  // Picking an operator that compares with a value is what enables the value box again; ticking
  // the condition box didn't, as "All" was still chosen.
  typeInto(p.ops(), "like");
  EXPECT_TRUE(p.value()->isEnabled());
  // An operator the new list still offers stays chosen; "All" does not survive the date range.
  QTest::mouseClick(p.dateBox(), Qt::LeftButton);
  EXPECT_EQ(p.ops()->currentText(), "like");
  typeInto(p.ops(), "=");
  // Unticked first, because "All" is offered only while the date range is off; the second click
  // then removes it from under the choice.
  QTest::mouseClick(p.dateBox(), Qt::LeftButton);
  typeInto(p.ops(), "All");
  QTest::mouseClick(p.dateBox(), Qt::LeftButton);
  EXPECT_EQ(p.ops()->currentIndex(), -1);
  // With "All" gone and no operator in its place, the value box must not stay locked.
  EXPECT_TRUE(p.value()->isEnabled());
}

TEST(QueryPanel, EnterMovesOnThroughTheInputsAndSearchesOnlyOnTheSearchButton) {
  TestContext t;
  storeCharges(t.store(), owners({"甲", "乙", "丙"}));
  Panel p(t, QueryStyle::Plain);
  // QApplication::focusWidget() is null until the window is active, so without this wait the focus
  // checks below would mean nothing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&p.panel));
  p.condition("户主姓名", "like", "乙");
  // Enter in the value box leaves it as Tab does and runs no search.
  QTest::keyClick(p.value(), Qt::Key_Return);
  EXPECT_NE(QApplication::focusWidget(), p.value());
  // The condition typed above matches 乙 alone, so all three names still showing proves that no
  // search ran.
  EXPECT_EQ(p.shown(), QStringList({"甲", "乙", "丙"}));
  // On a tick box and a closed list, Enter moves on without ticking or choosing.
  p.dateBox()->setFocus();
  QTest::keyClick(p.dateBox(), Qt::Key_Return);
  EXPECT_FALSE(p.dateBox()->isChecked());
  EXPECT_NE(QApplication::focusWidget(), p.dateBox());
  p.fields()->setFocus();
  QTest::keyClick(p.fields(), Qt::Key_Return);
  // The operator list is the next stop because the condition box is ticked; unticked, both lists
  // would be disabled.
  EXPECT_EQ(QApplication::focusWidget(), p.ops());
  EXPECT_EQ(p.fields()->currentText(), "户主姓名");
  // Enter on the focused "查询" searches.
  QWidget* search = button(p.root(), "查询");
  search->setFocus();
  QTest::keyClick(search, Qt::Key_Return);
  // The condition typed at the start is still in place, and this is the first search to use it.
  EXPECT_EQ(p.shown(), QStringList({"乙"}));
}

TEST(QueryPanel, TheFieldAndOperatorListsTellTheChosenEntryBesideTheirNames) {
  TestContext t;
  Panel p(t, QueryStyle::Keyed);
  EXPECT_EQ(p.fields()->accessibleName(), "查询字段");
  EXPECT_EQ(p.fields()->accessibleDescription(), "户主姓名");
  // Empty because no operator is chosen at opening, whereas the field list starts with its first
  // entry chosen.
  EXPECT_EQ(p.ops()->accessibleDescription(), "");
  QTest::mouseClick(p.conditionBox(), Qt::LeftButton);
  typeInto(p.fields(), "房间编号");
  typeInto(p.ops(), "like");
  EXPECT_EQ(p.fields()->accessibleDescription(), "房间编号");
  EXPECT_EQ(p.ops()->accessibleDescription(), "like");
  // A new operator list keeps the chosen operator, and says so.
  QTest::mouseClick(p.dateBox(), Qt::LeftButton);
  EXPECT_EQ(p.ops()->accessibleDescription(), "like");
}

// The order is tied to the targets array in the refusal test, which is indexed by these values. A
// new entry must be put at the same place in both.
enum class Target { Operators, Value, Start, End, ConditionBox };

// The two bools say which boxes are ticked at the refused search. Operator and value are typed
// only with the condition on, the dates only with the range on; the last two members are the
// expected message and focus.
struct RefusalCase {
  QueryStyle style;
  bool condition;
  QString op, value;
  bool dates;
  QString from, to;
  QString text;
  Target focus;
};

TEST(QueryPanel, EveryRefusalShowsItsMessageMovesTheFocusAndKeepsTheGrid) {
  const QueryStyle K = QueryStyle::Keyed, P = QueryStyle::Plain;
  // The keyed style names the missing input and moves to it. The plain style is coarser: with a
  // range it goes to the start box even if the end is missing, and with both boxes ticked an empty
  // value sends it to the operators. Blanks count as no value, and an impossible date such as
  // "1301" as a missing one.
  const RefusalCase cases[] = {
      {K, true, "", "张三", true, "110126", "113026", "请选择查询条件！", Target::Operators},
      {P, true, "", "张三", true, "110126", "113026", "请选择查询条件！", Target::Operators},
      {K, true, "=", "  ", true, "110126", "113026", "请输入查询条件！", Target::Value},
      {P, true, "=", "", true, "110126", "113026", "请选择查询条件！", Target::Operators},
      {K, true, "=", "张三", true, "", "113026", "请输入起始时间！", Target::Start},
      {P, true, "=", "张三", true, "", "113026", "请输入时间！", Target::Start},
      {K, true, "=", "张三", true, "110126", "", "请输入结束时间！", Target::End},
      {P, true, "=", "张三", true, "110126", "", "请输入时间！", Target::Start},
      {K, true, "", "", false, "", "", "请输入查询条件！", Target::Operators},
      {P, true, "", "", false, "", "", "请输入查询条件！", Target::Operators},
      {K, true, "like", "", false, "", "", "请输入查询条件！", Target::Value},
      {P, true, "<", " ", false, "", "", "请输入查询条件！", Target::Value},
      {K, false, "", "", true, "", "113026", "请输入起始时间！", Target::Start},
      {P, false, "", "", true, "", "113026", "请输查询入时间！", Target::Start},
      {K, false, "", "", true, "110126", "", "请输入结束时间！", Target::End},
      {P, false, "", "", true, "110126", "", "请输查询入时间！", Target::Start},
      {K, false, "", "", true, "1301", "113026", "请输入起始时间！", Target::Start},  // no date
      {K, false, "", "", false, "", "", "请选择查询条件！", Target::ConditionBox},
      {P, false, "", "", false, "", "", "请选择查询条件！", Target::ConditionBox},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(QString("%1 %2").arg(styleName(c.style), c.text).toStdString());
    TestContext t;
    storeCharges(t.store(), owners({"张三", "李四"}));
    Panel p(t, c.style);
    p.condition("户主姓名", "like", "李");
    click(p.root(), "查询");  // the grid shows a result that the refusal must keep
    // The first search left the condition box ticked, so a case without a condition has to untick
    // it.
    if (!c.condition) QTest::mouseClick(p.conditionBox(), Qt::LeftButton);
    else {
      typeInto(p.ops(), c.op);
      // Typed without asking whether the box is enabled, as condition() does: "like" was chosen
      // before and no case uses "All".
      typeInto(p.value(), c.value);
    }
    if (c.dates) p.dates(c.from, c.to);
    // Refusals carry the title "操作失败！", which sets them apart from a search that ran and found
    // nothing, titled "信息窗口".
    t.dialogs().expect(Box::Exclamation, "操作失败！", c.text);
    click(p.root(), "查询");
    EXPECT_TRUE(t.dialogs().allShown());
    EXPECT_EQ(p.shown(), QStringList({"李四"}));
    // Same order as Target, whose value is the index.
    QWidget* targets[] = {p.ops(), p.value(), p.start(), p.end(), p.conditionBox()};
    EXPECT_EQ(p.panel.focusWidget(), targets[static_cast<int>(c.focus)]);
    // As after Tab: what the value box holds is selected, so the next key replaces it.
    if (c.focus == Target::Value) {
      EXPECT_EQ(p.value()->selectedText(), p.value()->text());
    }
  }
}

TEST(QueryPanel, ExitClosesTheScreen) {
  TestContext t;
  // A QPointer turns null when its widget is destroyed, so the last check proves that the screen
  // is deleted and not merely hidden.
  QPointer<QWidget> w = t.ctx().screens().open("水费查询管理");
  ASSERT_TRUE(w);
  click(w, "退出");
  settle();
  EXPECT_FALSE(w);
}

// The name a screen is opened by and its window title are kept apart because they can differ:
// 小区投诉查询 is titled 投诉信息查询.
struct Instance {
  const char* screen;
  const char* caption;
  const char* listLabel;
  QStringList fields;
  const char* dateCaption;
  const char* startLabel;
  const char* endLabel;
};

TEST(QueryPanel, EveryQueryScreenOpensByNameWithItsOwnCaptions) {
  // Holds all ten query screens, not the fee screens alone. The first five label their date boxes
  // "计费终止日期从" and "至", the others "起始日期：" and "结束日期：".
  const Instance fee[] = {
      {"水费查询管理", "水费查询管理", "水费信息列表：", {"户主姓名", "房间编号"}, "按计费终止日期查询：", "计费终止日期从", "至"},
      {"电费查询管理", "电费查询管理", "电费信息列表：", {"户主姓名", "房间编号"}, "按计费终止日期查询：", "计费终止日期从", "至"},
      {"煤气费查询管理", "煤气费查询管理", "煤气费信息列表：", {"户主姓名", "房间编号"}, "按计费终止日期查询：", "计费终止日期从", "至"},
      {"采暖费查询管理", "采暖费查询管理", "采暖费信息列表：", {"户主姓名", "房间编号"}, "按计费终止日期查询：", "计费终止日期从", "至"},
      {"其它费用查询管理", "其它费用查询管理", "其它费用信息列表：", {"户主姓名", "房间编号", "科目名称"}, "按计费终止日期查询：", "计费终止日期从", "至"},
      {"装修信息查询", "装修信息查询", "装修信息列表：", {"客户", "申请人", "装修队", "经办人", "验收"}, "按申请日期查询：", "起始日期：", "结束日期："},
      {"维修信息查询", "维修信息查询", "维修信息列表：", {"维修编号", "居住位置", "维修项目", "维修人员", "维修方式", "维修用料"}, "按开工时间查询：", "起始日期：", "结束日期："},
      {"小区投诉查询", "投诉信息查询", "投诉信息列表：", {"投诉人", "投诉性质", "被投诉方", "接待员"}, "按投诉时间查询：", "起始日期：", "结束日期："},
      {"小区员工查询", "小区员工信息查询", "员工信息列表：", {"姓名", "性别", "员工种类", "所属部门"}, "按出生日期查询：", "起始日期：", "结束日期："},
      {"保安排班查询", "保安排班查询", "保安排班信息列表：", {"执勤人", "执勤岗位", "巡逻路线"}, "按日期查询：", "起始日期：", "结束日期："},
  };
  TestContext t;
  for (const Instance& i : fee) {
    SCOPED_TRACE(i.screen);
    // The cast gives null if the name opens some other kind of window, and the assertion stops the
    // test before the pointer is used.
    auto* w = qobject_cast<QueryPanel*>(t.ctx().screens().open(i.screen));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), i.caption);
    EXPECT_EQ(input(w, i.listLabel), w->grid());
    EXPECT_TRUE(button(w, i.dateCaption));
    EXPECT_TRUE(qobject_cast<DateBox*>(input(w, i.startLabel)));
    EXPECT_TRUE(qobject_cast<DateBox*>(input(w, i.endLabel)));
    QStringList fields;
    for (int k = 0; k < w->conditionInputs()->fieldList()->count(); ++k) fields << w->conditionInputs()->fieldList()->itemText(k);
    EXPECT_EQ(fields, i.fields);
    // 保安排班查询 is the one screen expected to have a maximize button.
    EXPECT_EQ(bool(w->windowFlags() & Qt::WindowMaximizeButtonHint), QString(i.screen) == "保安排班查询");
    // Every field list names fields of the searched table, and the key and date field exist.
    const TableDef& table = tableDef(w->config().table);
    for (const QString& f : i.fields) EXPECT_TRUE(table.field(f)) << f.toStdString();
    EXPECT_TRUE(table.field(w->config().key));
    EXPECT_EQ(table.field(w->config().dateField)->kind, FieldKind::Date);
    w->close();
  }
}

}  // namespace

namespace {
void storeRoster(Store& store, int n) {
  // One transaction around all the inserts saves SQLite a commit for each of the hundreds of rows.
  auto tx = store.transaction(Database::Main);
  for (int i = 1; i <= n; ++i)
    ASSERT_TRUE(store.insert("tabpb", {{"编号", QString("PB%1").arg(i, 5, 10, QChar('0'))}, {"执勤人", "张岗"}}).ok());
  ASSERT_TRUE(tx.value().commit().ok());
}

// Reads just the rows already loaded, unlike Panel::shown(), so the caller must fetch the
// remaining pages first. Column 0 holds the key.
QStringList rosterShown(GridModel* m) {
  QStringList keys;
  for (int r = 0; r < m->rowCount(); ++r) keys << m->index(r, 0).data().toString();
  return keys;
}
}  // namespace

// A record deleted on another workstation while the result sorted by key is open: the later
// pages continue from the last row read, so no record that still exists is skipped.
TEST(QueryPanel, ARecordDeletedElsewhereMakesNoLaterRecordVanish) {
  // The deletion is tried at two moments: straight after the search, and after the pending events
  // have been handled.
  for (bool counted : {false, true}) {
    SCOPED_TRACE(counted ? "after the count" : "before the count");
    TestContext t;
    storeRoster(t.store(), 600);
    auto* w = qobject_cast<QueryPanel*>(t.ctx().screens().open("保安排班查询"));
    ASSERT_TRUE(w);
    QAbstractItemModelTester tester(w->results());
    QTest::mouseClick(button(w, "请选择查询条件："), Qt::LeftButton);
    typeInto(w->conditionInputs()->fieldList(), "执勤人");
    typeInto(w->conditionInputs()->operatorList(), "like");
    typeInto(w->conditionInputs()->valueBox(), "张");
    click(w, "查询");
    if (counted) QCoreApplication::processEvents();
    // A second store on the same data plays the other workstation; a temporary is enough, as the
    // deletion is complete within this statement. Every record after PB00005 now stands one place
    // earlier, so a page fetched by row offset would begin one record too late.
    ASSERT_TRUE(t.openSecondStore()->remove("tabpb", equals("编号", "PB00005")).ok());
    GridModel* m = w->results();
    while (m->canFetchMore()) m->fetchMore();
    QCoreApplication::processEvents();
    // PB00005 stays as it was read with the first page; every later record comes once.
    const QStringList keys = rosterShown(m);
    // 600 and not 599, since the deleted record had been read already. The set below has the same
    // size only if no key came twice.
    ASSERT_EQ(keys.size(), 600);
    EXPECT_TRUE(keys.contains("PB00257"));
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 600);
    EXPECT_EQ(keys.last(), "PB00600");
    w->close();
  }
}

// A search while another workstation holds the table: one box says so, and the grid keeps the
// previous result (no "no record" box after it).
TEST(QueryPanel, ABusySearchSaysSoOnceAndKeepsThePreviousResult) {
  FILES_ONLY("another workstation holds SQLite's exclusive lock on the file");
  TestContext t;
  storeCharges(t.store(), owners({"甲", "乙", "丙"}));
  Panel p(t, QueryStyle::Plain);
  p.condition("户主姓名", "like", "乙");
  click(p.root(), "查询");
  ASSERT_EQ(p.shown(), QStringList({"乙"}));

  // Kept in a variable because the lock lives as long as this connection holds its transaction; a
  // temporary store would be gone before the search.
  auto other = t.openSecondStore();
  ASSERT_TRUE(test::rawExec(*other, Database::Main, "BEGIN EXCLUSIVE").ok());
  // The tick and the "like" operator remain from the first search, so the new value alone makes
  // this a search for 甲.
  typeInto(p.value(), "甲");
  t.dialogs().expect(Box::Error, "操作失败", "数据表正被其他用户使用，请稍后再试。本次操作未做任何修改。");
  click(p.root(), "查询");
  // Lets anything still queued run before the checks, so a second box or a late change to the grid
  // would show up here.
  QCoreApplication::processEvents();
  EXPECT_TRUE(t.dialogs().allShown());
  EXPECT_EQ(p.shown(), QStringList({"乙"}));

  // Ends the transaction and with it the lock. The same search is then repeated with nothing
  // retyped, which shows that the failed attempt left the inputs usable.
  ASSERT_TRUE(test::rawExec(*other, Database::Main, "COMMIT").ok());
  click(p.root(), "查询");
  EXPECT_EQ(p.shown(), QStringList({"甲"}));
}
