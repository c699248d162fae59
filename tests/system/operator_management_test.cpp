// 操作员管理: the first operator on an empty table, numbers and level defaults, the refused
// levels, a change that keeps the password, the password window's checks and counter, PageUp and
// PageDown through the operators, and no password or hash shown in any window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "forms/record_editor/record_cursor.h"
#include "shell/operator_login.h"
#include "registers/operators.h"
#include "support/screen_test.h"
#include "support/test_context.h"
#include "support/widgets.h"
#include "system/operator_management.h"

namespace quorvane::test {
namespace {

const QString kScreen = "操作员管理";
const QString kLevelRefused = "级别1为系统管理员，不能有多个，请重新输入！";
const QString kAbove4 = "级别不能大于4，请重新输入";

class OperatorManagementTest : public ScreenTest {
 protected:
  void SetUp() override {
    // Quick hashes: the tests make many passwords.
    t.ctx().screens().add(kScreen, [](AppContext& c) -> QWidget* { return new OperatorManagement(c, HashCost::Minimum); });
  }
  void open() {
    pw = qobject_cast<OperatorManagement*>(t.ctx().screens().open(kScreen));
    ASSERT_TRUE(pw);
    ops = pw->operatorWindow();
    settle();
  }
  void seed() {
    addOperator(t.store(), "CZY00001", "管理员", "admin", "1", Rights::all());
    addOperator(t.store(), "CZY00002", "张三", "zs", "4", Rights());
    addOperator(t.store(), "CZY00003", "张三丰", "zsf", "2", *operators::levelDefaults("2"));
  }
  Record stored(const QString& number) {
    return t.store().first(Select("tabpurview").where(equals("操作员编号", number))).value().value_or(Record());
  }
  bool logsIn(const QString& number, const QString& password) {
    return verifyPassword(stored(number).value("密码").toString(), password);
  }
  int operatorCount() { return static_cast<int>(t.store().count(Select("tabpurview")).value()); }
  QString shown(const QString& label) { return inputAs<QLineEdit>(ops, label)->text(); }
  void addWithLevel(const QString& level, const QString& name) {
    click(pw, "增删用户");
    click(ops, "添加");
    typeInto(input(ops, "权限级别："), level);
    typeInto(input(ops, "操作员姓名："), name);
    typeInto(input(ops, "密码："), "pw");
    click(ops, "保存");
  }
  // "保存" on a changed operator: both questions come up; Yes to the second saves the change.
  void saveOverExisting(bool yes) {
    t.dialogs().expect(Box::Question, kScreen, "确定要保存吗？").expect(Box::Question, kScreen, "该操作员已经存在，要修改吗？", yes);
    if (yes) t.dialogs().expect(Box::Exclamation, "操作成功！", "数据修改完毕");
    click(ops, "保存");
  }
  // The old password of the named operator, then "密码确定".
  void check(const QString& name, const QString& password) {
    typeInto(input(pw, "请选择操作员："), name);
    typeInto(input(pw, "请输入密码："), password);
    click(pw, "密码确定");
  }
  // No box of either window shows a stored hash or a typed password after the step.
  void expectNoSecretShown(const QStringList& secrets) {
    QStringList hashes;
    for (const Record& r : t.store().select(Select("tabpurview")).value()) hashes << r.value("密码").toString();
    for (QWidget* root : {static_cast<QWidget*>(pw.data()), static_cast<QWidget*>(ops)})
      for (QLineEdit* box : root->findChildren<QLineEdit*>()) {
        if (box->echoMode() == QLineEdit::Password) continue;  // typed characters show as "*"
        for (const QString& s : hashes + secrets)
          EXPECT_FALSE(!s.isEmpty() && box->text() == s) << box->accessibleName().toStdString();
      }
    EXPECT_TRUE(inputAs<QLineEdit>(ops, "密码：")->text().isEmpty());
  }
  // What a password box shows of a typed password: a "*" per character.
  QString display(QWidget* root, const QString& label, const QString& typed) {
    auto* box = inputAs<QLineEdit>(root, label);
    const bool was = box->isEnabled();
    box->setEnabled(true);
    const QString before = box->text();
    box->setText(typed);
    const QString shown = box->displayText();
    box->setText(before);
    box->setEnabled(was);
    return shown;
  }

  QPointer<OperatorManagement> pw;
  OperatorWindow* ops = nullptr;
};

TEST_F(OperatorManagementTest, FirstStartCreatesTheAdministratorWithoutAskingAndTheLoginListsItFirst) {
  open();
  EXPECT_TRUE(pw->isVisible());
  EXPECT_TRUE(ops->isVisible());  // shown at once on an empty table
  ops->activateWindow();  // focus is looked at only in a window that is active
  settle();
  click(ops, "添加");
  EXPECT_EQ(shown("操作员编号："), "CZY00001");
  EXPECT_TRUE(shown("权限级别：").isEmpty());
  EXPECT_FALSE(input(ops, "权限级别：")->isEnabled());
  EXPECT_TRUE(input(ops, "操作员姓名：")->hasFocus());
  typeInto(input(ops, "操作员姓名："), "王管理");
  typeInto(input(ops, "密码："), "秘密 ");
  click(ops, "保存");  // no question, no box
  EXPECT_TRUE(t.dialogs().shown().empty());

  const Record admin = stored("CZY00001");
  EXPECT_EQ(admin.value("权限级别").toString(), "1");
  EXPECT_EQ(rightsOf(admin), Rights::all());
  EXPECT_TRUE(logsIn("CZY00001", "秘密"));
  EXPECT_FALSE(input(ops, "操作员姓名：")->isEnabled());
  EXPECT_EQ(shown("操作员姓名："), "王管理");
  expectNoSecretShown({"秘密"});

  // A second operator follows the ordinary rules; the administrator stays first at the login.
  addOperator(t.store(), "CZY00002", "艾丽", "x", "2", Rights());
  const auto listed = operators::listed(t.store()).value();
  ASSERT_FALSE(listed.isEmpty());
  EXPECT_EQ(listed.front().name, "王管理");
  EXPECT_EQ(listed.front().level, 1);
}

// With CZY00001 to CZY00003 stored the next is CZY00004; each level stores its own rights.
TEST_F(OperatorManagementTest, NewOperatorsTakeTheNextNumberAndTheRightsOfTheirLevel) {
  seed();
  open();
  EXPECT_FALSE(ops->isVisible());
  Rights level2 = Rights::all();
  level2.set(Right::Sysgl, false);
  Rights level3;
  for (Right r : {Right::Jyb, Right::Glb, Right::Gcb, Right::Bab}) level3.set(r, true);
  const struct {
    const char* level;
    const char* number;
    Rights rights;
  } cases[] = {{"3", "CZY00004", level3}, {"4", "CZY00005", Rights()}, {"2", "CZY00006", level2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    t.dialogs().expect(Box::Question, kScreen, "确定要保存吗？").expect(Box::Exclamation, "操作成功！", "数据保存完毕");
    addWithLevel(c.level, QString("员工%1").arg(c.level));
    ASSERT_TRUE(t.dialogs().allShown());
    const Record r = stored(c.number);
    EXPECT_EQ(r.value("权限级别").toString(), c.level);
    EXPECT_EQ(rightsOf(r), c.rights);
    EXPECT_TRUE(logsIn(c.number, "pw"));
    EXPECT_TRUE(button(ops, "添加")->isEnabled() && button(ops, "退出")->isEnabled());
    EXPECT_FALSE(button(ops, "保存")->isEnabled());
  }
  expectNoSecretShown({"pw"});
}

TEST_F(OperatorManagementTest, LevelsThatCannotBeStoredAreRefusedAndNothingIsWritten) {
  seed();
  open();
  const std::pair<const char*, QString> cases[] = {
      {"1", kLevelRefused}, {"5", kAbove4}, {"a", kAbove4}, {"", operators::unlistedLevelMessage()},
      {"0", operators::unlistedLevelMessage()}};
  for (const auto& [level, message] : cases) {
    SCOPED_TRACE(level);
    t.dialogs().expect(Box::Question, kScreen, "确定要保存吗？").expect(Box::Exclamation, "操作失败！", message);
    addWithLevel(level, "李四");
    ASSERT_TRUE(t.dialogs().allShown());
    EXPECT_EQ(operatorCount(), 3);
    EXPECT_FALSE(input(ops, "操作员姓名：")->isEnabled());  // the editing has ended
    EXPECT_TRUE(button(ops, "添加")->isEnabled());
  }
}

TEST_F(OperatorManagementTest, ChangingAnOperatorKeepsItsPasswordWhenNoneIsTypedAndItsRights) {
  seed();
  open();
  click(pw, "增删用户");
  click(ops, ">");
  ASSERT_EQ(shown("操作员编号："), "CZY00002");
  click(ops, "修改");
  EXPECT_FALSE(input(ops, "权限级别：")->isEnabled());
  EXPECT_TRUE(input(ops, "操作员姓名：")->isEnabled());
  EXPECT_FALSE(button(ops, "退出")->isEnabled());
  EXPECT_TRUE(button(ops, ">")->isEnabled());
  typeInto(input(ops, "操作员姓名："), "张三新");
  saveOverExisting(true);
  ASSERT_TRUE(t.dialogs().allShown());
  EXPECT_EQ(stored("CZY00002").value("操作员姓名").toString(), "张三新");
  EXPECT_TRUE(logsIn("CZY00002", "zs"));

  // A typed password replaces it; answering No to the second question changes nothing.
  click(ops, "修改");
  typeInto(input(ops, "密码："), "新的");
  saveOverExisting(false);
  EXPECT_TRUE(logsIn("CZY00002", "zs"));
  click(ops, "修改");
  typeInto(input(ops, "密码："), "新的");
  saveOverExisting(true);
  EXPECT_TRUE(logsIn("CZY00002", "新的"));
  EXPECT_EQ(rightsOf(stored("CZY00002")), Rights());
  expectNoSecretShown({"新的", "zs"});
}

TEST_F(OperatorManagementTest, TheAdministratorCannotBeChangedInTheOperatorWindow) {
  seed();
  open();
  click(pw, "增删用户");
  ASSERT_EQ(shown("操作员编号："), "CZY00001");
  click(ops, "修改");
  typeInto(input(ops, "操作员姓名："), "别人");
  typeInto(input(ops, "密码："), "改掉");
  t.dialogs().expect(Box::Question, kScreen, "确定要保存吗？").expect(Box::Exclamation, "操作失败！", kLevelRefused);
  click(ops, "保存");
  ASSERT_TRUE(t.dialogs().allShown());
  EXPECT_EQ(stored("CZY00001").value("操作员姓名").toString(), "管理员");
  EXPECT_TRUE(logsIn("CZY00001", "admin"));
  EXPECT_EQ(shown("操作员姓名："), "管理员");
}

// 张三's new password leaves 张三丰's as it was; a confirmation that is only the beginning of the
// new password, and an empty new password, are refused.
TEST_F(OperatorManagementTest, APasswordChangeReachesTheCheckedOperatorAlone) {
  seed();
  open();
  EXPECT_FALSE(input(pw, "请输入新密码：")->isEnabled());
  EXPECT_FALSE(button(pw, "修改密码")->isEnabled());
  check("张三", "zs");
  EXPECT_TRUE(input(pw, "请输入新密码：")->isEnabled());
  EXPECT_FALSE(input(pw, "请选择操作员：")->isEnabled());
  EXPECT_FALSE(input(pw, "请输入密码：")->isEnabled());
  EXPECT_FALSE(button(pw, "密码确定")->isEnabled());

  t.dialogs().expect(Box::Exclamation, kScreen, "请输入新密码！");
  click(pw, "修改密码");
  EXPECT_FALSE(input(pw, "请选择操作员：")->isEnabled());

  typeInto(input(pw, "请输入新密码："), "abcdef");
  typeInto(input(pw, "请确认新密码："), "abc");
  t.dialogs().expect(Box::Exclamation, kScreen, "新密码输入有误，请重新输入！");
  click(pw, "修改密码");
  EXPECT_TRUE(inputAs<QLineEdit>(pw, "请输入新密码：")->text().isEmpty());
  EXPECT_TRUE(inputAs<QLineEdit>(pw, "请确认新密码：")->text().isEmpty());
  EXPECT_TRUE(logsIn("CZY00002", "zs"));

  typeInto(input(pw, "请输入新密码："), "abcdef");
  typeInto(input(pw, "请确认新密码："), "abcdef  ");  // trailing blanks aside
  t.dialogs().expect(Box::Exclamation, kScreen, "密码修改成功！");
  click(pw, "修改密码");
  ASSERT_TRUE(t.dialogs().allShown());
  EXPECT_TRUE(logsIn("CZY00002", "abcdef"));
  EXPECT_TRUE(logsIn("CZY00003", "zsf"));
  EXPECT_TRUE(logsIn("CZY00001", "admin"));
  // Waiting for the next change.
  EXPECT_TRUE(input(pw, "请选择操作员：")->isEnabled());
  EXPECT_FALSE(input(pw, "请输入新密码：")->isEnabled());
  EXPECT_TRUE(button(pw, "密码确定")->isEnabled());
  EXPECT_FALSE(button(pw, "修改密码")->isEnabled());
  for (const char* box : {"请输入密码：", "请输入新密码：", "请确认新密码："})
    EXPECT_TRUE(inputAs<QLineEdit>(pw, box)->text().isEmpty()) << box;
  EXPECT_EQ(t.ctx().processValues().compareMode, CompareMode::Prefix);
}

TEST_F(OperatorManagementTest, ThreeFailedChecksCloseTheScreen) {
  seed();
  open();
  t.dialogs().expect(Box::Question, kScreen, "原密码错误，请重新输入！");
  check("张三", "zsf");
  EXPECT_TRUE(inputAs<QLineEdit>(pw, "请输入密码：")->text().isEmpty());
  t.dialogs().expect(Box::Question, kScreen, "操作员错误，请重新输入！");
  check("张", "zs");  // a name is never found by its beginning
  EXPECT_TRUE(inputAs<QComboBox>(pw, "请选择操作员：")->currentText().isEmpty());
  EXPECT_EQ(t.ctx().processValues().passwordFailures, 2);
  t.dialogs().expect(Box::Question, kScreen, "原密码错误，请重新输入！").expect(Box::Exclamation, "操作失败！", "对不起，您无权修改密码！");
  check("张三", "z");
  ASSERT_TRUE(t.dialogs().allShown());
  settle();
  EXPECT_TRUE(pw.isNull());
  EXPECT_FALSE(windowTitled("增删用户"));
  EXPECT_TRUE(logsIn("CZY00002", "zs"));
}

TEST_F(OperatorManagementTest, NoToAWrongOldPasswordClosesTheScreenAndASuccessDoesNotResetTheCounter) {
  seed();
  open();
  t.dialogs().expect(Box::Question, kScreen, "操作员错误，请重新输入！", false);
  check("无此人", "x");
  EXPECT_TRUE(pw->isVisible());  // No to an unknown operator does nothing more
  check("张三", "zs");
  t.dialogs().expect(Box::Exclamation, kScreen, "");
  typeInto(input(pw, "请输入新密码："), "n");
  typeInto(input(pw, "请确认新密码："), "n");
  click(pw, "修改密码");
  t.dialogs().expect(Box::Question, kScreen, "原密码错误，请重新输入！", false);
  check("张三", "zs");  // the old password is "n" now
  ASSERT_TRUE(t.dialogs().allShown());
  EXPECT_EQ(t.ctx().processValues().passwordFailures, 2);
  settle();
  EXPECT_TRUE(pw.isNull());
}

TEST_F(OperatorManagementTest, EveryPasswordBoxShowsAStarPerCharacter) {
  open();
  for (const char* label : {"请输入密码：", "请输入新密码：", "请确认新密码："}) EXPECT_EQ(display(pw, label, "密码a"), "***") << label;
  EXPECT_EQ(display(ops, "密码：", "密码a"), "***");
}

TEST_F(OperatorManagementTest, PageDownAndPageUpStepThroughTheOperatorsForBothWindows) {
  seed();
  open();
  auto* box = inputAs<QComboBox>(pw, "请选择操作员：");
  EXPECT_EQ(box->currentText(), "管理员");
  EXPECT_EQ(box->count(), 3);
  box->setFocus();
  QTest::keyClick(box->lineEdit(), Qt::Key_PageDown);
  QTest::keyClick(box->lineEdit(), Qt::Key_PageDown);
  EXPECT_EQ(box->currentText(), "张三丰");
  QTest::keyClick(box->lineEdit(), Qt::Key_PageDown);  // the last stays
  EXPECT_EQ(box->currentText(), "张三丰");
  QTest::keyClick(box->lineEdit(), Qt::Key_PageUp);
  EXPECT_EQ(box->currentText(), "张三");
  click(pw, "增删用户");
  EXPECT_EQ(shown("操作员编号："), "CZY00002");
  // "退出" hides the operator window; the password window stays.
  click(ops, "退出");
  EXPECT_FALSE(ops->isVisible());
  EXPECT_TRUE(pw->isVisible());
}

}  // namespace
}  // namespace quorvane::test
