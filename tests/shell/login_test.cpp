// The login: the operator list grouped by level, the password check, the first start, the
// failure counter with its boxes, and cancelling.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include "shell_run.h"
#include "support/another_tool.h"

namespace quorvane::test {
namespace {

const QString kTitle = QStringLiteral("系统登录");
const QString kWrong = QStringLiteral("密码错误，请重新输入！");

// All flags but the seventh, for the level-two operators of these tests.
Rights levelTwo() { return {true, true, true, true, true, true, false}; }

// Shares one shell run per test. The helpers ask the shell for its login screen at each call
// instead of keeping a pointer, because that screen goes away after a login or a close; list and
// box therefore need run.toLogin() first.
class Login : public ::testing::Test {
 protected:
  void add(const QString& number, const QString& name, const QString& password, const QString& level,
           Rights rights = Rights::all()) {
    addOperator(run.t.store(), number, name, password, level, rights);
  }
  QListWidget* list() {
    // Found by its caption; the cast yields null if the widget beside that caption is no list.
    return qobject_cast<QListWidget*>(input(run.shell->login(), QStringLiteral("在下面选择用来登陆的身份：")));
  }
  QStringList listed() {
    QStringList names;
    for (int i = 0; i < list()->count(); ++i) names << list()->item(i)->text();
    return names;
  }
  QLineEdit* box(const char* caption) { return inputAs<QLineEdit>(run.shell->login(), QString::fromUtf8(caption)); }
  void typePassword(const QString& p) { typeInto(box("密码："), p); }
  // Settles first, then treats both a missing login screen and a hidden one as closed.
  bool loginOpen() {
    settle();
    return run.shell->login() && run.shell->login()->isVisible();
  }

  ShellRun run;
};

// Operators are added out of order to show the sorting: level first, then strokes of the name
// inside a level. In level 2, 丁 with 2 strokes comes before 周 with 8. Of the two administrators
// only 王五 is listed, and 钱七 with level 5 not at all, so seven records give five items.
TEST_F(Login, ListsTheFirstAdministratorThenLevelsTwoToFourInStrokeOrder) {
  add("CZY00001", "赵一", "a", "1");  // 赵 9 strokes
  add("CZY00002", "王五", "b", "1");  // 王 4 strokes: the first administrator by name
  add("CZY00003", "周二", "c", "2", levelTwo());
  add("CZY00004", "丁一", "d", "2", levelTwo());
  add("CZY00005", "刘三", "e", "3");
  add("CZY00006", "孙四", "f", "4");
  add("CZY00007", "钱七", "g", "5");  // no level of the list
  run.toLogin();
  EXPECT_EQ(listed(), (QStringList{"王五", "丁一", "周二", "刘三", "孙四"}));
  EXPECT_EQ(list()->currentRow(), 0);
  EXPECT_EQ(box("操作员：")->text(), "王五");
  EXPECT_TRUE(box("操作员：")->isReadOnly());
  EXPECT_EQ(box("密码：")->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(box("密码：")->text().isEmpty());

  run.chooseOperator("刘三");
  EXPECT_EQ(box("操作员：")->text(), "刘三");
}

TEST_F(Login, PreselectedAdministratorLogsInWithTheRecordsRights) {
  // Alternating flags show that the rights come from the record one by one and are not derived
  // from level 1.
  add("CZY00001", "王五", "secret", "1", {true, false, true, false, true, false, true});
  run.toLogin();
  typePassword("secret");
  run.pressLogin();
  settle();
  ASSERT_NE(run.shell->desktop(), nullptr);
  EXPECT_FALSE(loginOpen());
  const ProcessValues& s = run.processValues();
  EXPECT_EQ(s.purview, 1);
  EXPECT_EQ(s.operatorName, "王五");
  EXPECT_EQ(s.rights, (Rights{true, false, true, false, true, false, true}));
  // A login leaves the comparison on Prefix; the help browser's tests start from this state.
  EXPECT_EQ(s.compareMode, CompareMode::Prefix);
}

// An operator whose name another tool stored with trailing blanks logs in as the same name.
TEST_F(Login, OperatorStoredWithTrailingBlanksIsFound) {
  add("CZY00001", "张三", "secret", "1");
  auto other = run.t.openSecondStore();
  // A second store writes the name with two blanks at its end, past the program's own way of
  // saving an operator.
  ASSERT_TRUE(anotherTool(*other, Database::Main, "UPDATE tabpurview SET 操作员姓名 = '张三  '").ok());
  run.toLogin();
  typePassword("secret");
  run.pressLogin();
  settle();
  ASSERT_NE(run.shell->desktop(), nullptr);
  // Trimmed before comparing, so the test accepts the name with or without the stored blanks.
  EXPECT_EQ(run.processValues().operatorName.trimmed(), "张三");
}

TEST_F(Login, PasswordsAreComparedTrimmedAndWhole) {
  struct Case {
    const char* stored;
    const char* typed;
    bool ok;
  };
  // Blanks at either end are ignored, while a blank inside counts: "p w" is not "pw". The typed
  // text must match in full, so "secr" and "secret2" both fail against "secret", and upper case
  // differs from lower.
  const Case cases[] = {
      {"secret", "secret ", true},  {"secret", "  secret", true}, {"secret", "secr", false},
      {"secret", "", false},        {"secret", "secret2", false}, {"", "", true},
      {"p w", "p w", true},         {"p w", "pw", false},         {"secret", "SECRET", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " / '" + c.typed + "'");
    // A fresh run for each case, since the failure counter and a completed login would otherwise
    // carry over into the next.
    ShellRun one;
    addOperator(one.t.store(), "CZY00001", "王五", QString::fromUtf8(c.stored), "1", Rights::all());
    one.toLogin();
    typeInto(input(one.shell->login(), QStringLiteral("密码：")), QString::fromUtf8(c.typed));
    // Answered with Yes, which keeps the login going and so raises no second box.
    if (!c.ok) one.dialogs().expect(Box::Question, kTitle, kWrong, true);
    one.pressLogin();
    settle();
    EXPECT_EQ(one.shell->desktop() != nullptr, c.ok);
    EXPECT_EQ(one.processValues().rights == Rights::all(), c.ok);
    EXPECT_EQ(one.processValues().passwordFailures, c.ok ? 0 : 1);
    // Holds after a refused password as well as after a login, so the short "secr" has to fail
    // although the mode ends up as Prefix.
    EXPECT_EQ(one.processValues().compareMode, CompareMode::Prefix);
    EXPECT_TRUE(one.dialogs().allShown());
  }
}

TEST_F(Login, FirstStartWithNoOperatorsOpensEverything) {
  run.toLogin();
  EXPECT_EQ(listed(), QStringList{""});
  run.pressLogin();
  settle();
  ASSERT_NE(run.shell->desktop(), nullptr);
  const ProcessValues& s = run.processValues();
  // With no record to take a level from, purview is 0 while all rights are granted.
  EXPECT_EQ(s.purview, 0);
  EXPECT_TRUE(s.operatorName.isEmpty());
  EXPECT_EQ(s.rights, Rights::all());
  for (QToolButton* b : run.shell->desktop()->findChildren<QToolButton*>())
    EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
  // Seven screens and 退出; on the 系统管理 pad below, three screens and 背景设置.
  EXPECT_EQ(run.enabledBars("经营部").size(), 8);
  EXPECT_EQ(run.enabledBars("系统管理").size(), 4);
}

TEST_F(Login, WithoutAnAdministratorTheEmptyFirstItemAlwaysFails) {
  add("CZY00001", "丁一", "d", "2", levelTwo());
  add("CZY00002", "刘三", "", "3");
  run.toLogin();
  EXPECT_EQ(listed(), (QStringList{"", "丁一", "刘三"}));
  EXPECT_TRUE(box("操作员：")->text().isEmpty());
  // These are the passwords of 丁一 and 刘三. Neither belongs to the preselected item, so both
  // attempts fail, and two failures stay below the third that would close the login.
  for (const char* typed : {"d", ""}) {
    run.dialogs().expect(Box::Question, kTitle, kWrong, true);
    typePassword(QString::fromUtf8(typed));
    run.pressLogin();
  }
  EXPECT_EQ(run.shell->desktop(), nullptr);
  EXPECT_EQ(run.processValues().passwordFailures, 2);
  EXPECT_TRUE(loginOpen());
  EXPECT_TRUE(box("密码：")->text().isEmpty());  // Yes empties the password box
}

// Here a record does carry the empty name, so the preselected first item finds it: a wrong
// password fails and the right one logs in with the record's level 2. In the test above no record
// has that name and the same item always fails.
TEST_F(Login, AnOperatorWithAnEmptyNameIsLookedUpLikeAnyOther) {
  add("CZY00001", "", "blank", "2", levelTwo());
  run.toLogin();
  EXPECT_EQ(listed(), (QStringList{"", ""}));  // the administrator's empty place, then the operator
  EXPECT_TRUE(box("操作员：")->text().isEmpty());
  run.dialogs().expect(Box::Question, kTitle, kWrong, true);
  typePassword("wrong");
  run.pressLogin();
  typePassword("blank");
  run.pressLogin();
  settle();
  ASSERT_NE(run.shell->desktop(), nullptr);
  EXPECT_EQ(run.processValues().purview, 2);
  EXPECT_TRUE(run.processValues().operatorName.isEmpty());
  EXPECT_TRUE(run.dialogs().allShown());
}

TEST_F(Login, EnterInThePasswordMovesToTheLoginButtonWhoseEnterPressesIt) {
  add("CZY00001", "王五", "secret", "1");
  run.toLogin();
  QWidget* login = run.shell->login();
  login->activateWindow();
  // Qt reports a focus widget only while a window of the application is active, so the focus check
  // below needs this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(login));
  typePassword("secret");
  QTest::keyClick(box("密码："), Qt::Key_Return);
  settle();
  EXPECT_EQ(run.shell->desktop(), nullptr);  // not yet logged in
  ASSERT_EQ(QApplication::focusWidget(), button(login, "登 陆"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  settle();
  ASSERT_NE(run.shell->desktop(), nullptr);
  EXPECT_EQ(run.processValues().operatorName, "王五");
}

// Two answers of Yes keep the login open up to the third failure, which closes it either way. The
// last answer only decides whether the warning 不要乱来！ follows: it does after No and does not after
// Yes.
TEST_F(Login, ThirdFailureClosesWhateverTheAnswer) {
  for (bool lastAnswer : {true, false}) {
    SCOPED_TRACE(lastAnswer);
    ShellRun one;
    addOperator(one.t.store(), "CZY00001", "王五", "secret", "1", Rights::all());
    one.toLogin();
    one.dialogs().expect(Box::Question, kTitle, kWrong, true).expect(Box::Question, kTitle, kWrong, true);
    one.dialogs().expect(Box::Question, kTitle, kWrong, lastAnswer);
    if (!lastAnswer) one.dialogs().expect(Box::Exclamation, kTitle, QStringLiteral("不要乱来！"));
    for (int i = 0; i < 3; ++i) {
      typeInto(input(one.shell->login(), QStringLiteral("密码：")), QStringLiteral("wrong"));
      one.pressLogin();
    }
    settle();
    EXPECT_TRUE(one.dialogs().allShown());
    EXPECT_EQ(one.shell->login(), nullptr);
    EXPECT_EQ(one.shell->desktop(), nullptr);
    EXPECT_EQ(one.processValues().rights, Rights());
    // The main window goes on without a login: no rights, only 退出 enabled on this pad, and the
    // program's end not called.
    EXPECT_EQ(one.enabledBars("经营部"), QStringList{"退出"});
    EXPECT_EQ(one.ended, 0);
  }
}

// No closes the login after a single failure, with the counter at 1 rather than 3, and again
// leaves the program running.
TEST_F(Login, NoAtTheFirstFailureClosesAtOnce) {
  add("CZY00001", "王五", "secret", "1");
  run.toLogin();
  typePassword("nope");
  run.dialogs().expect(Box::Question, kTitle, kWrong, false).expect(Box::Exclamation, kTitle, "不要乱来！");
  run.pressLogin();
  EXPECT_FALSE(loginOpen());
  EXPECT_EQ(run.processValues().passwordFailures, 1);
  EXPECT_EQ(run.shell->desktop(), nullptr);
  EXPECT_EQ(run.ended, 0);
}

TEST_F(Login, CancelAsksAndYesEndsTheProgram) {
  run.toLogin();
  run.dialogs().expect(Box::Question, kTitle, "真的想要退出吗？", false);
  click(run.shell->login(), "取 消");
  EXPECT_TRUE(loginOpen());
  EXPECT_EQ(run.ended, 0);
  run.dialogs().expect(Box::Question, kTitle, "真的想要退出吗？", true);
  click(run.shell->login(), "取 消");
  // The shell reports the end through the callback that ShellRun counts, so exactly one call is
  // expected after Yes and none after No.
  EXPECT_EQ(run.ended, 1);
  EXPECT_FALSE(loginOpen());
}

// No operator is stored, so pressing the login button here would open everything. Closing the
// window must not count as that: purview reads 5 and not the 0 of a first start.
TEST_F(Login, CloseBoxClosesWithoutALoginOrQuestion) {
  run.toLogin();
  run.shell->login()->close();
  EXPECT_FALSE(loginOpen());
  EXPECT_EQ(run.shell->desktop(), nullptr);
  EXPECT_EQ(run.processValues().purview, 5);
  EXPECT_EQ(run.ended, 0);
}

}  // namespace
}  // namespace quorvane::test
