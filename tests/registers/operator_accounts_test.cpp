// The operator register's writes without windows: each right in its own field, the rights a
// level gives, the administrator only on an empty table, a refused level, a password kept or
// replaced, and writes that reach the one operator they are for.
#include <gtest/gtest.h>

#include "registers/operators.h"
#include "support/test_context.h"

namespace quorvane::test {
namespace {

using namespace operators;

// Sets just the listed rights on a default Rights, so an expected set names what must be there and
// a comparison also fails on a right too many.
Rights of(std::initializer_list<Right> rights) {
  Rights r;
  for (Right right : rights) r.set(right, true);
  return r;
}

class OperatorAccountsTest : public ::testing::Test {
 protected:
  // A name that is not found gives an empty Record, while a failed query still stops at value().
  // Callers can therefore read fields without checking first.
  Record named(const QString& name) { return operatorNamed(t.store(), name).value().value_or(Record()); }
  // Looks the key up afresh by name. A missing operator gives 0, since an absent field converts to
  // zero.
  qint64 rowKeyOf(const QString& name) { return named(name).value(kRowKey).toLongLong(); }

  TestContext t;
};

TEST(LevelDefaults, EachLevelGivesItsRights) {
  const Rights level3 = of({Right::Jyb, Right::Glb, Right::Gcb, Right::Bab});
  Rights level2 = Rights::all();
  // Level 2 is everything but Sysgl, so it is taken from all() and a right added later is expected
  // here too.
  level2.set(Right::Sysgl, false);
  EXPECT_EQ(levelDefaults("1"), Rights::all());
  EXPECT_EQ(levelDefaults("2"), level2);
  EXPECT_EQ(levelDefaults("3"), level3);
  // Level 4 is a listed level whose set is empty. The unlisted texts in the loop below give no
  // value at all, which is a different answer.
  EXPECT_EQ(levelDefaults(" 4 "), Rights());
  for (const char* none : {"", "0", "5", "a", "*"}) EXPECT_FALSE(levelDefaults(none)) << none;
}

TEST(LevelValue, LeadingDigitsOfTheTrimmedText) {
  // Reading stops at the first character that is no digit, so "2a" gives 2 and "45" gives 45, not
  // 4. With no leading digit, as in "a", "" or "-1", the value is 0.
  const std::pair<const char*, int> cases[] = {{"4", 4}, {" 7 ", 7}, {"45", 45}, {"2a", 2}, {"a", 0}, {"", 0}, {"-1", 0}};
  for (const auto& [typed, value] : cases) EXPECT_EQ(levelValue(typed), value) << typed;
}

// Each right alone goes into its own field of the register and comes back as that right alone.
TEST_F(OperatorAccountsTest, EachRightIsStoredAndReadBackAlone) {
  // The cast needs the values of Right to run from 0 to kRightCount - 1 without a gap.
  for (int i = 0; i < kRightCount; ++i) {
    const Right right = static_cast<Right>(i);
    const QString name = QStringLiteral("操作员%1").arg(i);
    addOperator(t.store(), QStringLiteral("CZY%1").arg(i, 5, 10, QLatin1Char('0')), name, "pw", "4", Rights::only(right));
    const Record stored = named(name);
    // Comparing the whole set shows that no other right came on with this one; the next check
    // reads the stored field itself.
    EXPECT_EQ(rightsOf(stored), Rights::only(right)) << i;
    EXPECT_TRUE(stored.value(rightField(right)).toBool()) << i;
  }
}

TEST_F(OperatorAccountsTest, TheAdministratorIsCreatedOnlyOnAnEmptyTable) {
  auto first = addAdministrator(t.store(), {"CZY00001", " 管理员 ", " 秘密 ", "3"}, HashCost::Minimum);
  ASSERT_TRUE(first.ok() && first.value());
  const Record admin = named("管理员");
  EXPECT_EQ(admin.value(kLevel).toString(), "1");  // whatever level was typed
  EXPECT_EQ(rightsOf(admin), Rights::all());
  EXPECT_NE(admin.value(kPassword).toString(), "秘密");
  // The password is verified without the blanks it was typed with, so it was trimmed before being
  // hashed.
  EXPECT_TRUE(verifyPassword(admin.value(kPassword).toString(), "秘密"));

  // A table that already has an operator is no error: the call succeeds with false and writes
  // nothing, which the count of 1 below confirms.
  auto second = addAdministrator(t.store(), {"CZY00002", "李四", "x", ""}, HashCost::Minimum);
  ASSERT_TRUE(second.ok());
  EXPECT_FALSE(second.value());
  EXPECT_EQ(t.store().count(Select(kTable)).value(), 1);
}

TEST_F(OperatorAccountsTest, AddingStoresTheLevelsRightsAndRefusesOtherLevels) {
  // The qualified name picks the register's own function, which works the rights out from the
  // level. The unqualified addOperator in this file is handed the rights instead.
  ASSERT_TRUE(operators::addOperator(t.store(), {"CZY00002", "张三", "pw", "3"}, HashCost::Minimum).ok());
  ASSERT_TRUE(operators::addOperator(t.store(), {"CZY00003", "李四", "pw", "4"}, HashCost::Minimum).ok());
  EXPECT_EQ(rightsOf(named("张三")), of({Right::Jyb, Right::Glb, Right::Gcb, Right::Bab}));
  EXPECT_EQ(rightsOf(named("李四")), Rights());
  // Level 1 is refused here although levelDefaults knows it; the administrator comes in through
  // addAdministrator.
  for (const char* level : {"1", "", "0", "5"}) {
    auto refused = operators::addOperator(t.store(), {"CZY00009", "王五", "pw", level}, HashCost::Minimum);
    ASSERT_FALSE(refused.ok()) << level;
    EXPECT_EQ(refused.error().message, unlistedLevelMessage());
  }
  EXPECT_EQ(t.store().count(Select(kTable)).value(), 2);
}

TEST_F(OperatorAccountsTest, UpdateKeepsThePasswordWhenNoneIsGivenAndNeverTheRights) {
  addOperator(t.store(), "CZY00002", "张三", "旧密码", "4", of({Right::Cwb}));
  // The code stays CZY00002 while the name changes, so the code leads to the record. A password of
  // blanks alone counts as none given.
  ASSERT_TRUE(updateOperator(t.store(), {"CZY00002", "张三改", "  ", "4"}, HashCost::Minimum).ok());
  Record r = named("张三改");
  EXPECT_TRUE(verifyPassword(r.value(kPassword).toString(), "旧密码"));
  // Level 4 has no rights by default, so Cwb still being there shows that the update did not work
  // the rights out again.
  EXPECT_EQ(rightsOf(r), of({Right::Cwb}));

  ASSERT_TRUE(updateOperator(t.store(), {"CZY00002", "张三改", "新密码", "4"}, HashCost::Minimum).ok());
  r = named("张三改");
  EXPECT_TRUE(verifyPassword(r.value(kPassword).toString(), "新密码"));
  EXPECT_FALSE(verifyPassword(r.value(kPassword).toString(), "旧密码"));
}

// Operators whose names begin alike, and two of one name: each write reaches its record alone.
TEST_F(OperatorAccountsTest, PasswordAndRightsReachOneOperatorAlone) {
  addOperator(t.store(), "CZY00001", "张三", "a", "4", Rights());
  addOperator(t.store(), "CZY00002", "张三丰", "b", "2", *levelDefaults("2"));
  // These writes go by row key, not by name, so the key is looked up first.
  ASSERT_TRUE(changePassword(t.store(), rowKeyOf("张三"), "c", HashCost::Minimum).ok());
  ASSERT_TRUE(setLevelAndRights(t.store(), rowKeyOf("张三"), "4", of({Right::Cwb})).ok());
  EXPECT_TRUE(verifyPassword(named("张三").value(kPassword).toString(), "c"));
  EXPECT_EQ(rightsOf(named("张三")), of({Right::Cwb}));
  EXPECT_TRUE(verifyPassword(named("张三丰").value(kPassword).toString(), "b"));
  EXPECT_EQ(rightsOf(named("张三丰")), *levelDefaults("2"));
}

TEST_F(OperatorAccountsTest, LevelAndRightsAreWrittenByLevel) {
  addOperator(t.store(), "CZY00002", "张三", "a", "2", *levelDefaults("2"));
  const qint64 rowKey = rowKeyOf("张三");
  // Level 3 takes its own rights, whatever was ticked; level 4 the ticked ones.
  ASSERT_TRUE(setLevelAndRights(t.store(), rowKey, "3", Rights::all()).ok());
  EXPECT_EQ(named("张三").value(kLevel).toString(), "3");
  EXPECT_EQ(rightsOf(named("张三")), *levelDefaults("3"));
  // The ticked set replaces the level 3 rights and is not added to them: Jls alone is left.
  ASSERT_TRUE(setLevelAndRights(t.store(), rowKey, "4", of({Right::Jls})).ok());
  EXPECT_EQ(rightsOf(named("张三")), of({Right::Jls}));
  for (const char* level : {"1", "", "7"}) EXPECT_FALSE(setLevelAndRights(t.store(), rowKey, level, Rights()).ok());
  // The refused levels changed nothing, so the 4 of the last accepted write still stands.
  EXPECT_EQ(named("张三").value(kLevel).toString(), "4");
}

}  // namespace
}  // namespace quorvane::test
