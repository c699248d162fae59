// 装修队登记 and 装修信息登记: the renovation teams and the permits that name them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "data/store.h"
#include "support/screen_test.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

class RenovationTest : public ScreenTest {
 protected:
  // Points w at the window just opened, and shown(), fill() and awayAndBack() all act on w. A test
  // that opens a second screen must keep the first pointer itself and put it back.
  QWidget* open(const QString& screen) {
    w = t.ctx().screens().open(screen);
    EXPECT_TRUE(w);
    settle();
    return w;
  }
  QString shown(const QString& label) { return inputAs<QLineEdit>(w, label)->text(); }
  // The input labelled `left` is skipped, not cleared, so it keeps whatever the screen put there.
  void fill(const QList<std::pair<QString, QString>>& values, const QString& left = {}) {
    for (const auto& [label, value] : values)
      if (label != left) typeInto(input(w, label), value);
  }
  // Writes straight to the store, so a test picks the number itself instead of taking the one the
  // screen would assign.
  void addTeam(const QString& number, const QString& name) {
    ASSERT_TRUE(t.store().insert("tabzxgroup", {{"出入证编号", number}, {"装修队名", name}, {"负责人", "负责人"}}).ok());
  }
  // The user goes to another window and comes back to the entry window.
  void awayAndBack() {
    // Window activation is asynchronous, so each switch is waited for. Without the waits the entry
    // window might never lose activation, and coming back would not be a change at all.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }

  QWidget* w = nullptr;
};

const QList<std::pair<QString, QString>> kTeam = {
    {"负责人：", "王五"}, {"装修队名：", "安居装修队"}, {"联系电话：", "88886666"}, {"联系地址：", "建设路1号"},
    {"装修范围：", "水电"}, {"详细说明：", "十人"},
};

TEST_F(RenovationTest, TeamsAreNumberedZXDAndNeedTheirTelephone) {
  open("装修队登记");
  EXPECT_EQ(w->windowTitle(), "装修队信息登记");
  click(w, "添加");
  EXPECT_EQ(shown("出入证编号："), "ZXD00001");
  EXPECT_TRUE(input(w, "装修队名：")->hasFocus());
  fill(kTeam, "联系电话：");
  // The expected box is registered before the click that raises it; the same order holds for every
  // dialog in these tests.
  t.dialogs().expect(Box::Exclamation, "操作失败", "请将信息填完整！");
  click(w, "保存");
  for (const QString optional : {"装修范围：", "详细说明："}) {
    click(w, "添加");
    fill(kTeam, optional);
    t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
    click(w, "保存");
  }
  const auto teams = t.store().select(Select("tabzxgroup")).value();
  // Two rows numbered 1 and 2 show that the refused save stored nothing and used up no number.
  ASSERT_EQ(teams.size(), 2);
  EXPECT_EQ(teams[0].value("出入证编号").toString(), "ZXD00001");
  EXPECT_EQ(teams[0].value("装修队名").toString(), "安居装修队");
  EXPECT_EQ(teams[1].value("出入证编号").toString(), "ZXD00002");
  click(w, "修改");
  EXPECT_TRUE(input(w, "负责人：")->hasFocus());
}

TEST_F(RenovationTest, TheNextTeamNumberFollowsTheLargest) {
  // The gaps matter: counting rows would give ZXD00003 and filling the first gap ZXD00001, while
  // the largest number plus one gives ZXD00013.
  addTeam("ZXD00003", "甲");
  addTeam("ZXD00012", "乙");
  open("装修队登记");
  click(w, "添加");
  EXPECT_EQ(shown("出入证编号："), "ZXD00013");
}

TEST_F(RenovationTest, NoToTheTeamDeletionSaysReturn) {
  addTeam("ZXD00001", "甲");
  open("装修队登记");
  // The false answers the question with No, after which the second box must appear; the two are
  // expected in this order.
  t.dialogs().expect(Box::Question, "装修队信息登记", "确定要删除吗？", false).expect(Box::Exclamation, "装修队信息登记", "返回");
  click(w, "删除");
  EXPECT_TRUE(t.store().exists("tabzxgroup", {}).value());
}

TEST_F(RenovationTest, TheTeamScreenDoesNotReloadAfterSwitchingWindows) {
  addTeam("ZXD00001", "甲");
  open("装修队登记");
  click(w, "修改");
  typeInto(input(w, "负责人："), "赵六");
  awayAndBack();
  // A reload on activation would bring back the stored 负责人 in place of the typed 赵六.
  EXPECT_EQ(shown("负责人："), "赵六");
  EXPECT_TRUE(input(w, "负责人：")->isEnabled());
}

TEST_F(RenovationTest, APermitStartsWithFourZeroAmountsAtTheTeamList) {
  open("装修信息登记");
  click(w, "添加");
  EXPECT_EQ(shown("编    号："), "ZX00001");
  for (const char* amount : {"预    算：", "装修押金：", "装修管理费：", "罚    金："}) EXPECT_EQ(shown(amount), "0.00") << amount;
  EXPECT_TRUE(input(w, "装修队：")->hasFocus());
  // An amount takes five digits and two decimals at most.
  typeInto(input(w, "预    算："), "1234567.891");
  // Of 1234567.891 the digits 6 and 7 are dropped once five stand before the point, and the final
  // 1 once two stand after it, which leaves 12345.89.
  EXPECT_EQ(shown("预    算："), "12345.89");
}

TEST_F(RenovationTest, ATeamRegisteredMeanwhileIsOfferedAndATypedTeamIsKept) {
  addTeam("ZXD00001", "甲队");
  open("装修信息登记");
  auto* teams = inputAs<QComboBox>(w, "装修队：");
  // One stored team gives one entry, so the list has no blank line of its own.
  EXPECT_EQ(teams->count(), 1);
  // The team screen registers another team while the permit screen is open.
  QWidget* permits = w;
  open("装修队登记");
  QWidget* teamScreen = w;
  click(teamScreen, "添加");
  fill(kTeam);
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(teamScreen, "保存");
  // open() moved w to the team screen, so it is set back first; otherwise awayAndBack() would
  // reactivate the wrong window and the permit screen's list would not be refreshed.
  w = permits;
  awayAndBack();
  ASSERT_EQ(teams->count(), 2);
  EXPECT_EQ(teams->itemText(1), "安居装修队");
  // A client without a team is refused; a team typed by hand is stored and shown as typed.
  click(w, "添加");
  typeInto(input(w, "客    户："), "刘七");
  t.dialogs().expect(Box::Exclamation, "操作失败", "请将信息填完整！");
  click(w, "保存");
  EXPECT_FALSE(t.store().exists("tabzxinfo", {}).value());
  // Editing starts afresh after the refusal, so the customer is typed again.
  click(w, "添加");
  typeInto(input(w, "客    户："), "刘七");
  typeInto(teams, "未登记的队");
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(w, "保存");
  EXPECT_EQ(t.store().first(Select("tabzxinfo")).value()->value("装修队").toString(), "未登记的队");
  EXPECT_EQ(teams->currentText(), "未登记的队");
  EXPECT_EQ(teams->count(), 2);  // typing offers nothing new
}

}  // namespace
