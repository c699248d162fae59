// 设置本单位信息: the eight inputs over the one record of tabbdwdy, saved trimmed on Yes,
// brought back on No and on "取消", a table without a record, a busy store, the menu bar path.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include "data/store.h"
#include "shell/main_menu.h"
#include "support/test_context.h"
#include "support/widgets.h"

namespace quorvane::test {
namespace {

const QStringList kFields = {"单位名称", "电话", "传真", "地址", "电子邮件", "网址", "邮政编码", "财务主管"};

class OwnOrganisationTest : public ::testing::Test {
 protected:
  QWidget* open() {
    QWidget* w = t.ctx().screens().open(QStringLiteral("设置本单位信息"));
    if (w) w->activateWindow();  // focus is looked at only in a window that is active
    return w;
  }
  QStringList shown(QWidget* w) {
    QStringList values;
    for (const QString& f : kFields) values << inputAs<QLineEdit>(w, f)->text();
    return values;
  }
  QVector<Record> stored() { return t.store().select(Select("tabbdwdy")).value(); }
  QStringList storedValues() {
    QStringList values;
    const QVector<Record> records = stored();
    if (records.size() == 1)
      for (const QString& f : kFields) values << records.front().value(f).toString();
    return values;
  }
  void store(const QStringList& values) {
    Record r;
    for (int i = 0; i < kFields.size(); ++i) r.insert(kFields[i], values[i]);
    ASSERT_TRUE(t.store().update("tabbdwdy", Condition(), r).ok());
  }
  void typeAll(QWidget* w, const QStringList& values) {
    for (int i = 0; i < kFields.size(); ++i) typeInto(input(w, kFields[i]), values[i]);
  }

  TestContext t;
  const QStringList company = {"安居物业", "010-6200", "010-6201", "北京市海淀区一号", "office@anju.cn",
                               "www.anju.cn", "100080", "李会计"};
};

TEST_F(OwnOrganisationTest, ShowsTheStoredRecordInEightInputsAndSavesAChangeOnYes) {
  store(company);
  QWidget* w = open();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "设置本单位信息");
  EXPECT_EQ(shown(w), company);
  for (const QString& f : kFields) EXPECT_TRUE(input(w, f)->isEnabled()) << f.toStdString();

  typeInto(input(w, "电话"), "010-8888");
  t.dialogs().expect(Box::Question, "本单位信息", "确定要保存吗？").expect(Box::Exclamation, "操作成功！", "数据修改完毕");
  click(w, "保存");
  EXPECT_TRUE(t.dialogs().allShown());
  QStringList changed = company;
  changed[1] = "010-8888";
  EXPECT_EQ(storedValues(), changed);

  click(w, "退出");
  settle();
  EXPECT_FALSE(windowTitled("设置本单位信息"));
  EXPECT_EQ(shown(open()), changed);
}

TEST_F(OwnOrganisationTest, ValuesAreStoredWithoutSurroundingBlanks) {
  QWidget* w = open();
  QStringList padded;
  for (const QString& v : company) padded << "  " + v + " ";
  padded[0] = "　安居物业　";  // the ideographic blank of Chinese input too
  typeAll(w, padded);
  t.dialogs().expect(Box::Question, "本单位信息", "").expect(Box::Exclamation, "操作成功！", "");
  click(w, "保存");
  EXPECT_EQ(storedValues(), company);
  EXPECT_EQ(shown(w), company);  // the inputs show what is stored
}

TEST_F(OwnOrganisationTest, NoAndCancelBringBackEveryStoredValue) {
  store(company);
  QWidget* w = open();
  const QStringList typed = {"甲", "1", "2", "乙", "a@b", "c.d", "9", "丙"};
  typeAll(w, typed);
  t.dialogs().expect(Box::Question, "本单位信息", "确定要保存吗？", false);
  click(w, "保存");
  EXPECT_EQ(shown(w), company);
  EXPECT_EQ(storedValues(), company);

  typeAll(w, typed);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  input(w, "财务主管")->setFocus();
  click(w, "取消");
  EXPECT_EQ(shown(w), company);
  EXPECT_EQ(storedValues(), company);
  EXPECT_TRUE(input(w, "单位名称")->hasFocus());
}

// A table whose record is gone (removed with another tool): the window says so, and "保存"
// registers the details as the table's one record.
TEST_F(OwnOrganisationTest, ATableWithoutARecordGetsOneOnSave) {
  ASSERT_TRUE(t.store().remove("tabbdwdy", Condition()).ok());
  QWidget* w = open();
  QLabel* note = nullptr;
  for (QLabel* l : w->findChildren<QLabel*>())
    if (l->text().startsWith("尚未登记本单位信息")) note = l;
  ASSERT_TRUE(note);
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(shown(w), QStringList(8, QString()));

  typeAll(w, company);
  t.dialogs().expect(Box::Question, "本单位信息", "").expect(Box::Exclamation, "操作成功！", "数据修改完毕");
  click(w, "保存");
  EXPECT_EQ(storedValues(), company);
  EXPECT_FALSE(note->isVisible());
  // A second save changes that record and adds none.
  typeInto(input(w, "传真"), "010-7777");
  t.dialogs().expect(Box::Question, "本单位信息", "").expect(Box::Exclamation, "操作成功！", "");
  click(w, "保存");
  EXPECT_EQ(stored().size(), 1);
  EXPECT_EQ(stored().front().value("传真").toString(), "010-7777");
}

// Another workstation holds the table's database: nothing is written, the user is told, and
// what was typed stays in the inputs for another try.
TEST_F(OwnOrganisationTest, ABusyDatabaseIsReportedAndTheTypedValuesStay) {
  store(company);
  QWidget* w = open();
  typeInto(input(w, "地址"), "上海市一号");
  auto second = t.openSecondStore();
  auto lock = second->transaction(Database::Organisation);
  ASSERT_TRUE(lock.ok());
  ASSERT_TRUE(second->update("tabbdwdy", Condition(), {{"网址", "held"}}).ok());
  t.dialogs().expect(Box::Question, "本单位信息", "").expect(Box::Error, "操作失败", "");
  click(w, "保存");
  EXPECT_TRUE(t.dialogs().allShown());
  EXPECT_EQ(inputAs<QLineEdit>(w, "地址")->text(), "上海市一号");
  lock.value().commit();
  EXPECT_EQ(stored().front().value("地址").toString(), company[3]);
}

TEST_F(OwnOrganisationTest, OpensFromTheSystemPadOfTheMenuBar) {
  t.ctx().processValues().rights = Rights::all();
  QMainWindow main;
  MainMenu menu(t.ctx(), main.menuBar(), &main, [] {});
  QAction* bar = main.menuBar()->findChild<QAction*>(QStringLiteral("设置本单位信息"));
  ASSERT_TRUE(bar);
  bar->trigger();
  settle();
  EXPECT_TRUE(windowTitled("设置本单位信息"));
  t.ctx().screens().closeAll();
}

}  // namespace
}  // namespace quorvane::test
