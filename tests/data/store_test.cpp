#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "data/grid_model.h"
#include "data/store.h"
#include "support/another_tool.h"
#include "support/server_pass.h"
#include "support/sqlite_access.h"
#include "support/test_context.h"

using namespace quorvane;

namespace {
QStringList column(Store& s, const QString& table, const QString& field) {
  QStringList out;
  auto rows = s.select(Select(table));
  EXPECT_TRUE(rows.ok());
  for (const Record& r : rows.value()) out << r.value(field).toString();
  return out;
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}
}  // namespace

TEST(Store, FirstStartCreatesEveryTableWithItsStartRows) {
  // On the server a truly empty database, as an office's first start finds it.
  test::TestContext t(test::ServerDatabase::Start::Empty);
  // The columns, the files and their settings as SQLite tells them (the server's tables:
  // tests/pg/schema_test.cpp).
  const bool files = !test::onServerPass();
  for (const TableDef& def : files ? allTables() : QVector<TableDef>{}) {
    auto q = test::rawExec(t.store(), def.database, QString("SELECT name FROM pragma_table_info(%1)").arg(quoteName(def.name)));
    ASSERT_TRUE(q.ok()) << def.name.toStdString();
    QStringList cols;
    while (q.value().next()) cols << q.value().value(0).toString();
    EXPECT_EQ(cols, def.fieldNames()) << def.name.toStdString();
  }
  EXPECT_EQ(column(t.store(), "tabkmsd", "科目名称"), (QStringList{"水费", "电费", "煤气费", "采暖费"}));
  EXPECT_EQ(column(t.store(), "tabfwtj", "是否空闲"), (QStringList{"已签约", "未签约"}));
  EXPECT_EQ(column(t.store(), "tabrktj", "性别"), (QStringList{"男", "女"}));
  EXPECT_EQ(column(t.store(), "tabtstj", "投诉状况"), (QStringList{"维修中", "施工中", "谈判中"}));
  EXPECT_EQ(t.store().count(Select("tabbdwdy")).value(), 1);
  EXPECT_EQ(QFile::exists(t.databaseFolder() + "/quorvane.db"), files);
  EXPECT_EQ(QFile::exists(t.databaseFolder() + "/roommanage.db"), files);

  // Opening again neither duplicates the start rows nor loses data.
  auto again = t.openSecondStore();
  EXPECT_EQ(again->count(Select("tabkmsd")).value(), 4);
  if (!files) return;
  for (const char* pragma : {"auto_vacuum", "secure_delete"}) {
    auto q = test::rawExec(t.store(), Database::Main, QString("PRAGMA %1").arg(pragma));
    ASSERT_TRUE(q.ok() && q.value().next());
    EXPECT_NE(q.value().value(0).toInt(), 0) << pragma;  // 2 = incremental, 1 = on
  }
}

TEST(Store, NextNumberFollowsTheLargestKey) {
  EXPECT_EQ(Store::numberAfter("TS00012", "TS"), "TS00013");
  EXPECT_EQ(Store::numberAfter("", "TS"), "TS00001");
  EXPECT_EQ(Store::numberAfter("MQB00041", "MQB"), "MQB00042");
  EXPECT_EQ(Store::numberAfter("TS99999", "TS"), "TS100000");

  test::TestContext t;
  EXPECT_EQ(t.store().insertNumbered("tabtsinfo", {{"投诉人", "甲"}}, "TS").value(), "TS00001");
  ASSERT_TRUE(t.store().insert("tabtsinfo", {{"投诉编号", "TS00007"}}).ok());
  EXPECT_EQ(t.store().insertNumbered("tabtsinfo", {}, "TS").value(), "TS00008");
  // The largest deleted number is given again.
  ASSERT_TRUE(t.store().removeWithBlanks("tabtsinfo", "投诉编号", "TS00008").ok());
  EXPECT_EQ(t.store().nextNumber(tableDef("tabtsinfo"), "TS").value(), "TS00008");
}

TEST(Store, TwoWorkstationsNeverGetTheSameNumber) {
  test::TestContext t;
  auto other = t.openSecondStore();
  EXPECT_EQ(t.store().insertNumbered("tabsmoney", {}, "SB").value(), "SB00001");
  EXPECT_EQ(other->insertNumbered("tabsmoney", {}, "SB").value(), "SB00002");
  EXPECT_EQ(t.store().insertNumbered("tabsmoney", {}, "SB").value(), "SB00003");
}

// Past 99999 the numbers go on with six digits and more; the largest is found numerically (by
// length, then by text), whichever workstation asks, and keys of other forms never count.
TEST(Store, NumbersGoOnPastFiveDigits) {
  test::TestContext t;
  auto other = t.openSecondStore();
  Store& s = t.store();
  for (const char* key : {"SB99998", "SB9999", "SBX12345678", "SC1234567", "SB12A"})
    ASSERT_TRUE(s.insert("tabsmoney", {{"水表编号", key}}).ok());
  EXPECT_EQ(s.insertNumbered("tabsmoney", {}, "SB").value(), "SB99999");
  EXPECT_EQ(other->insertNumbered("tabsmoney", {}, "SB").value(), "SB100000");
  EXPECT_EQ(s.nextNumber(tableDef("tabsmoney"), "SB").value(), "SB100001");
  EXPECT_EQ(s.insertNumbered("tabsmoney", {}, "SB").value(), "SB100001");
  EXPECT_EQ(other->largestKey(tableDef("tabsmoney"), "SB").value(), "SB100001");
  // A key typed with a leading zero holds the next number: the one after it is given instead.
  ASSERT_TRUE(s.insert("tabsmoney", {{"水表编号", "SB100002"}}).ok());
  ASSERT_TRUE(s.remove("tabsmoney", equals("水表编号", "SB100002")).ok());
  ASSERT_TRUE(s.insert("tabsmoney", {{"水表编号", "SB0100002"}}).ok());
  EXPECT_EQ(s.insertNumbered("tabsmoney", {}, "SB").value(), "SB100003");
}

// Two workstations giving out numbers at the same moment across the boundary: every number
// once, none skipped.
TEST(Store, TwoWorkstationsNumberAtOnceAcrossTheBoundary) {
  test::TestContext t;
  ASSERT_TRUE(t.store().insert("tabsmoney", {{"水表编号", "SB99990"}}).ok());
  constexpr int kEach = 20;
  QVector<pid_t> children;
  for (int w = 0; w < 2; ++w) {
    const pid_t pid = fork();
    if (pid == 0) {
      auto store = Store::open(t.databaseFolder(), {5000});
      if (!store) _exit(2);
      for (int i = 0; i < kEach; ++i)
        if (!store.value()->insertNumbered("tabsmoney", {{"户主姓名", QString::number(w)}}, "SB")) _exit(1);
      _exit(0);
    }
    children << pid;
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  QStringList expected{"SB99990"};
  for (int n = 99991; n <= 99990 + 2 * kEach; ++n) expected << QString("SB%1").arg(n);
  QStringList keys = column(t.store(), "tabsmoney", "水表编号");
  std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  EXPECT_EQ(keys, expected);
}

// A file of an earlier version (no number index) or with rows another tool padded with blanks:
// opening it once adds the index and trims every character field, and is recorded in the file.
TEST(Store, OlderFileIsUpgradedOnceWhenOpened) {
  FILES_ONLY("an older file: its version and indexes through SQLite's pragmas");
  test::TestContext t;
  {
    auto old = t.openSecondStore();
    for (const char* sql : {"DROP INDEX tabsmoney_number", "PRAGMA user_version=1",
                            "INSERT INTO tabsmoney (水表编号, 户主姓名) VALUES ('SB00012  ', '张三   ')",
                            "INSERT INTO tabsmoney (水表编号) VALUES ('SB00007')",
                            "INSERT INTO tabsmoney (水表编号) VALUES ('SB00007 ')",
                            "INSERT INTO tabbminfo VALUES ('南　 ')"})
      ASSERT_TRUE(test::rawExec(*old, Database::Main, sql).ok()) << sql;
  }
  auto opened = t.openSecondStore();
  auto index = test::rawExec(*opened, Database::Main, "SELECT sql FROM sqlite_master WHERE name = 'tabsmoney_number'");
  ASSERT_TRUE(index.ok() && index.value().next());
  EXPECT_TRUE(index.value().value(0).toString().contains("length")) << index.value().value(0).toString().toStdString();
  auto version = test::rawExec(*opened, Database::Main, "PRAGMA user_version");
  ASSERT_TRUE(version.ok() && version.value().next());
  EXPECT_EQ(version.value().value(0).toInt(), 4);

  EXPECT_EQ(column(*opened, "tabsmoney", "水表编号"), (QStringList{"SB00012", "SB00007", "SB00007 "}));
  EXPECT_EQ(column(*opened, "tabsmoney", "户主姓名"), (QStringList{"张三", "", ""}));
  EXPECT_EQ(column(*opened, "tabbminfo", "部门名称"), QStringList{"南"});
  EXPECT_EQ(opened->insertNumbered("tabsmoney", {}, "SB").value(), "SB00013");
  // The key that kept its blanks (its trimmed form was taken) still counts as that key.
  EXPECT_EQ(opened->count(Select("tabsmoney").where(equals("水表编号", "SB00007"))).value(), 2);
}

// A file of the version before the charges' lookup indexes gets them when opened, for every
// charge table, and keeps the rows as they are (the trimming step ran before).
TEST(Store, FileWithoutChargeLookupIndexesGetsThem) {
  FILES_ONLY("an older file: its version and indexes through SQLite's pragmas");
  test::TestContext t;
  const QStringList indexes{"tabsmoney_房间编号_计费终止日期_本月读数", "tabdianmoney_房间编号_计费终止日期_本月读数",
                            "tabmqmoney_房间编号_计费终止日期_本月读数", "tabcnmoney_房间编号_计费终止日期",
                            "tabothermoney_房间编号_科目名称_计费终止日期"};
  {
    auto old = t.openSecondStore();
    for (const QString& ix : indexes) ASSERT_TRUE(test::rawExec(*old, Database::Main, "DROP INDEX \"" + ix + "\"").ok()) << ix.toStdString();
    ASSERT_TRUE(test::rawExec(*old, Database::Main, "PRAGMA user_version=2").ok());
    ASSERT_TRUE(test::rawExec(*old, Database::Main, "INSERT INTO tabbminfo VALUES ('南 ')").ok());
  }
  auto opened = t.openSecondStore();
  for (const QString& ix : indexes) {
    auto q = test::rawExec(*opened, Database::Main, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?", {ix});
    ASSERT_TRUE(q.ok());
    EXPECT_TRUE(q.value().next()) << ix.toStdString();
  }
  EXPECT_EQ(column(*opened, "tabbminfo", "部门名称"), QStringList{"南 "});
}

// A file of the version before the text-order indexes gets one for every typed key when opened;
// the unique index beside it keeps the key unique in byte order.
TEST(Store, FileWithoutTextOrderIndexesGetsThem) {
  FILES_ONLY("an older file: its version and indexes through SQLite's pragmas");
  test::TestContext t;
  QStringList indexes;
  for (const TableDef& table : allTables())
    if (table.keyInTextOrder()) indexes << table.textOrderIndexName();
  ASSERT_TRUE(indexes.contains("tabyzinfo_业主代号_order") && indexes.contains("tabfwinfo_房间编号_order")) << indexes.join(", ").toStdString();
  {
    auto old = t.openSecondStore();
    for (const QString& ix : indexes) ASSERT_TRUE(test::rawExec(*old, Database::Main, "DROP INDEX \"" + ix + "\"").ok()) << ix.toStdString();
    ASSERT_TRUE(test::rawExec(*old, Database::Main, "PRAGMA user_version=3").ok());
  }
  auto opened = t.openSecondStore();
  for (const QString& ix : indexes) {
    auto q = test::rawExec(*opened, Database::Main, "SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?", {ix});
    ASSERT_TRUE(q.ok() && q.value().next()) << ix.toStdString();
    EXPECT_TRUE(q.value().value(0).toString().contains("COLLATE STROKE")) << ix.toStdString();
  }
  ASSERT_TRUE(opened->insert("tabyzinfo", {{"业主代号", "A"}}).ok());
  EXPECT_FALSE(opened->insert("tabyzinfo", {{"业主代号", "A"}}).ok());
  EXPECT_TRUE(opened->insert("tabyzinfo", {{"业主代号", "a"}}).ok());
}

// Rows another tool writes with trailing blanks while the program runs compare equal apart from
// those blanks: deletion by value, blank removal, keyed lookups and the keyed "=" find them;
// "like" and the plain "=" (a prefix) keep their meaning.
TEST(Store, ValuesWithTrailingBlanksFromAnotherToolAreEqual) {
  test::TestContext t;
  Store& s = t.store();
  auto tool = t.openSecondStore();
  for (const char* sql : {"INSERT INTO tabfrontage VALUES ('南   ')", "INSERT INTO tabfrontage VALUES ('   ')",
                          "INSERT INTO tabfrontage VALUES ('南向')", "INSERT INTO tabfrontage VALUES ('南 北')",
                          "INSERT INTO tabfrontage VALUES ('北')",
                          "INSERT INTO tabtsinfo (投诉编号, 投诉人) VALUES ('TS00001   ', '张三   ')",
                          "INSERT INTO tabtsinfo (投诉编号, 投诉人) VALUES ('TS00002', '张三丰')"})
    ASSERT_TRUE(test::anotherTool(*tool, Database::Main, sql).ok()) << sql;

  auto found = s.first(Select("tabtsinfo").where(equals("投诉编号", "TS00001")));
  ASSERT_TRUE(found.ok() && found.value());
  EXPECT_EQ(found.value()->value("投诉人").toString(), "张三   ");
  EXPECT_TRUE(s.exists("tabtsinfo", equals("投诉编号", "TS00001  ")).value());
  auto named = [&](QueryOp op, QueryStyle style, const char* value) {
    QStringList keys;
    for (const Record& r : s.select(Select("tabtsinfo").where(queryCondition("投诉人", op, style, value))).value())
      keys << r.value("投诉编号").toString().trimmed();
    return keys;
  };
  EXPECT_EQ(named(QueryOp::Equal, QueryStyle::Keyed, "张三"), QStringList{"TS00001"});
  EXPECT_EQ(named(QueryOp::Equal, QueryStyle::Plain, "张三"), (QStringList{"TS00001", "TS00002"}));
  EXPECT_EQ(named(QueryOp::Like, QueryStyle::Plain, "三丰"), QStringList{"TS00002"});
  EXPECT_EQ(s.count(Select("tabfrontage").where(equalsAny("房屋朝向", {"北 ", "南"}))).value(), 2);

  EXPECT_EQ(s.removeWithBlanks("tabfrontage", "房屋朝向", "南").value(), 2);
  EXPECT_EQ(column(s, "tabfrontage", "房屋朝向"), (QStringList{"南向", "南 北", "北"}));
  ASSERT_TRUE(test::anotherTool(*tool, Database::Main, "INSERT INTO tabfrontage VALUES ('  ')").ok());
  EXPECT_EQ(s.remove("tabfrontage", isBlank("房屋朝向")).value(), 1);
  EXPECT_EQ(column(s, "tabfrontage", "房屋朝向"), (QStringList{"南向", "南 北", "北"}));
}

TEST(Store, DeletionRemovesBlankKeysAndTheDeletedText) {
  test::TestContext t;
  Store& s = t.store();
  const QList<QPair<QString, QString>> estates{{"1", "秘密花园壹"}, {"10", "秘密花园拾"}, {"", "秘密花园空"}, {"2", "秘密花园贰"}};
  for (const auto& [key, name] : estates) ASSERT_TRUE(s.insert("tabxqinfo", {{"小区编号", key}, {"小区名称", name}}).ok());
  ASSERT_TRUE(s.insert("tabbminfo", {{"部门名称", ""}}).ok());
  ASSERT_TRUE(s.insert("tabbminfo", {{"部门名称", "张三"}}).ok());
  ASSERT_TRUE(s.insert("tabbminfo", {{"部门名称", "张三丰"}}).ok());

  auto removed = s.removeWithBlanks("tabxqinfo", "小区编号", "1");
  ASSERT_TRUE(removed.ok());
  EXPECT_EQ(removed.value(), 2);
  EXPECT_EQ(column(s, "tabxqinfo", "小区编号"), (QStringList{"10", "2"}));
  EXPECT_EQ(s.removeWithBlanks("tabbminfo", "部门名称", "张三").value(), 2);
  EXPECT_EQ(column(s, "tabbminfo", "部门名称"), QStringList{"张三丰"});

  if (test::onServerPass()) return;  // below: the deleted text is gone from the file itself
  const QByteArray bytes = fileBytes(t.databaseFolder() + "/quorvane.db");
  EXPECT_EQ(bytes.indexOf(QString("秘密花园壹").toUtf8()), -1);
  EXPECT_EQ(bytes.indexOf(QString("秘密花园空").toUtf8()), -1);  // the blank key's record went too
  EXPECT_GE(bytes.indexOf(QString("秘密花园拾").toUtf8()), 0);
}

TEST(Store, DeletedPagesAreGivenBack) {
  FILES_ONLY("the size of the file");
  test::TestContext t;
  Store& s = t.store();
  const QString big(3000, QChar(u'字'));
  {
    auto tx = s.transaction(Database::Main);
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(s.insert("tabxqinfo", {{"小区编号", QString::number(i)}, {"备注", big}}).ok());
    ASSERT_TRUE(tx.value().commit().ok());
  }
  const qint64 before = QFileInfo(t.databaseFolder() + "/quorvane.db").size();
  ASSERT_TRUE(s.remove("tabxqinfo", {}).ok());
  const qint64 after = QFileInfo(t.databaseFolder() + "/quorvane.db").size();
  EXPECT_LT(after, before / 4);
}

TEST(Store, ValuesAreCheckedAgainstTheirFields) {
  test::TestContext t;
  auto tooLong = t.store().insert("tabpurview", {{"操作员编号", "CZY00001"}, {"权限级别", "12"}});
  ASSERT_FALSE(tooLong.ok());
  EXPECT_EQ(tooLong.error().kind, StoreError::Kind::TooLong);
  EXPECT_TRUE(tooLong.error().message.contains("权限级别"));
  EXPECT_FALSE(t.store().insert("tabxqinfo", {{"楼栋数", 123456}}).ok());
  EXPECT_EQ(t.store().count(Select("tabpurview")).value() + t.store().count(Select("tabxqinfo")).value(), 0);

  ASSERT_TRUE(t.store().insert("tabxqinfo", {{"小区编号", "1  "}, {"建筑面积", 12.3456789}, {"竣工日期", QDate(2003, 1, 5)}}).ok());
  auto r = t.store().first(Select("tabxqinfo"));
  EXPECT_EQ(r.value()->value("小区编号").toString(), "1");
  EXPECT_DOUBLE_EQ(r.value()->value("建筑面积").toDouble(), 12.345679);
  EXPECT_EQ(r.value()->value("竣工日期").toDate(), QDate(2003, 1, 5));
  EXPECT_FALSE(r.value()->value("交工日期").toDate().isValid());  // the blank date
}

TEST(Store, TransactionRollsBackUnlessCommittedAndNests) {
  test::TestContext t;
  Store& s = t.store();
  {
    auto outer = s.transaction(Database::Main);
    ASSERT_TRUE(s.insert("tabbminfo", {{"部门名称", "甲"}}).ok());
    {
      auto inner = s.transaction(Database::Main);
      ASSERT_TRUE(s.insert("tabbminfo", {{"部门名称", "乙"}}).ok());
      ASSERT_TRUE(inner.value().commit().ok());  // only the outermost commits
    }
  }  // outer not committed: both rows gone
  EXPECT_EQ(s.count(Select("tabbminfo")).value(), 0);
  {
    auto outer = s.transaction(Database::Main);
    ASSERT_TRUE(s.insert("tabbminfo", {{"部门名称", "甲"}}).ok());
    { auto inner = s.transaction(Database::Main); }  // inner abandoned: the whole work is undone
    EXPECT_FALSE(outer.value().commit().ok());
  }
  EXPECT_EQ(s.count(Select("tabbminfo")).value(), 0);
}

TEST(Store, BusyDatabaseGivesAClearMessageAndChangesNothing) {
  test::TestContext t;
  auto other = t.openSecondStore(100);
  ASSERT_TRUE(t.store().insert("tabbminfo", {{"部门名称", "财务"}}).ok());
  auto hold = t.store().transaction(Database::Main);  // this workstation writes for a long time
  ASSERT_TRUE(hold.ok());
  auto removed = other->removeWithBlanks("tabbminfo", "部门名称", "财务");
  ASSERT_FALSE(removed.ok());
  EXPECT_EQ(removed.error().kind, StoreError::Kind::Busy);
  EXPECT_TRUE(removed.error().message.contains("其他用户使用"));
  auto numbered = other->insertNumbered("tabtsinfo", {}, "TS");
  EXPECT_FALSE(numbered.ok());
  ASSERT_TRUE(hold.value().commit().ok());
  EXPECT_EQ(other->count(Select("tabbminfo")).value(), 1);
  EXPECT_EQ(other->count(Select("tabtsinfo")).value(), 0);
}

// The lookups read on the connection's own handle give the values a screen sees (blank dates,
// numbers of whole-number fields as numbers, logicals), in the order named, from the first
// record of the selection's order; a row another tool wrote with trailing blanks is found.
TEST(Store, FirstValuesAndLargestReadAsScreensSee) {
  test::TestContext t;
  Store& s = t.store();
  auto tool = t.openSecondStore();
  ASSERT_TRUE(test::anotherTool(*tool, Database::Main, "INSERT INTO tabsmoney (水表编号, 房间编号, 户主姓名, 本月读数, 计费终止日期) "
                                         "VALUES ('SB00002', 'A1   ', '张三', 50.25, '2003-05-31')").ok());
  ASSERT_TRUE(s.insert("tabsmoney", {{"水表编号", "SB00001"}, {"房间编号", "A1"}, {"户主姓名", "李四"}, {"本月读数", 40.0}}).ok());
  ASSERT_TRUE(s.insert("tabsmoney", {{"水表编号", "SB00003"}, {"房间编号", "B2"}, {"计费终止日期", QDate(2009, 1, 31)}}).ok());

  auto first = s.firstValues(Select("tabsmoney").where(equals("房间编号", "A1")).orderByKey("水表编号"),
                             {"计费终止日期", "户主姓名", "本月读数"});
  ASSERT_TRUE(first.ok() && first.value());
  EXPECT_EQ(*first.value(), (QVariantList{QDate(), "李四", 40.0}));
  auto inStoredOrder = s.firstValues(Select("tabsmoney").where(equals("房间编号", "A1")), {"本月读数", "计费终止日期"});
  EXPECT_EQ(*inStoredOrder.value(), (QVariantList{50.25, QDate(2003, 5, 31)}));
  EXPECT_FALSE(s.firstValues(Select("tabsmoney").where(equals("房间编号", "C3")), {"户主姓名"}).value());
  ASSERT_TRUE(s.insert("tabfwinfo", {{"房间编号", "A1"}, {"是否空闲", true}, {"建筑面积", 80.5}}).ok());
  EXPECT_EQ(*s.firstValues(Select("tabfwinfo").where(equals("房间编号", "A1")), {"是否空闲", "建筑面积", "备注"}).value(),
            (QVariantList{true, 80.5, QString()}));

  auto largest = s.largest("tabsmoney", {"计费终止日期", "本月读数"}, equals("房间编号", "A1"));
  ASSERT_TRUE(largest.ok() && largest.value());
  EXPECT_EQ(*largest.value(), (QVariantList{QDate(2003, 5, 31), 50.25}));
  EXPECT_FALSE(s.largest("tabsmoney", {"本月读数"}, equals("房间编号", "C3")).value());
  // Every end date blank: the blank date, not "no record".
  ASSERT_TRUE(s.insert("tabsmoney", {{"水表编号", "SB00004"}, {"房间编号", "D4"}}).ok());
  EXPECT_EQ(*s.largest("tabsmoney", {"计费终止日期"}, equals("房间编号", "D4")).value(), QVariantList{QDate()});
}

// A lookup that meets another workstation's write waits the busy timeout, then fails with the
// clear message, and the wait it told the hook about ends with the call.
TEST(Store, LookupsWaitingForAnotherWorkstationEndTheirWait) {
  FILES_ONLY("another process holds SQLite's write lock on the file");
  test::TestContext t;
  auto other = t.openSecondStore(100);
  QList<bool> told;
  other->setWaitHook([&](bool waiting) { told << waiting; });
  test::RawConnection writer(t.databaseFolder(), Database::Main);
  ASSERT_TRUE(writer.exec("BEGIN EXCLUSIVE"));
  const std::vector<std::pair<const char*, std::function<std::optional<StoreError>()>>> lookups{
      {"firstValues", [&] {
         auto r = other->firstValues(Select("tabsmoney").where(equals("房间编号", "A1")), {"户主姓名"});
         return r.ok() ? std::nullopt : std::optional<StoreError>(r.error());
       }},
      {"largest", [&] {
         auto r = other->largest("tabsmoney", {"本月读数"}, equals("房间编号", "A1"));
         return r.ok() ? std::nullopt : std::optional<StoreError>(r.error());
       }},
      {"nextNumber", [&] {
         auto r = other->nextNumber(tableDef("tabsmoney"), "SB");
         return r.ok() ? std::nullopt : std::optional<StoreError>(r.error());
       }},
      {"insertMissing", [&] {
         auto r = other->insertMissing("tabsmoney", {{{"水表编号", "SB00001"}}});
         return r.ok() ? std::nullopt : std::optional<StoreError>(r.error());
       }},
  };
  for (const auto& [call, run] : lookups) {
    SCOPED_TRACE(call);
    told.clear();
    const auto error = run();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, StoreError::Kind::Busy);
    EXPECT_TRUE(error->message.contains("其他用户使用")) << error->message.toStdString();
    EXPECT_EQ(told, (QList<bool>{true, false}));
  }
  writer.exec("ROLLBACK");
  EXPECT_TRUE(other->firstValues(Select("tabsmoney"), {"户主姓名"}).ok());
}

TEST(Store, CorruptFileIsReportedAndLeftAsItWas) {
  FILES_ONLY("a damaged file");
  QTemporaryDir dir;
  const QString path = dir.path() + "/quorvane.db";
  QByteArray junk("This is not a database at all, only the office's old notes.\n");
  junk = junk.repeated(100);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(junk);
  }
  auto store = Store::open(dir.path());
  ASSERT_FALSE(store.ok());
  EXPECT_EQ(store.error().kind, StoreError::Kind::NotADatabase);
  EXPECT_TRUE(store.error().message.contains("quorvane.db"));
  EXPECT_TRUE(store.error().message.contains("损坏"));
  EXPECT_EQ(fileBytes(path), junk);

  // A real header over damaged pages: refused on the first read, before anything is written.
  QByteArray damaged = QByteArray("SQLite format 3", 16) + QByteArray(8176, '\xee');
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(damaged);
  }
  auto again = Store::open(dir.path());
  ASSERT_FALSE(again.ok());
  EXPECT_TRUE(again.error().message.contains("quorvane.db"));
  EXPECT_EQ(fileBytes(path), damaged);
  EXPECT_FALSE(QFile::exists(path + "-journal"));
}

TEST(Store, ReadOnlyFolderIsReportedAndLeftAsItWas) {
  FILES_ONLY("a read-only folder");
  QTemporaryDir dir;
  const QString db = dir.path() + "/database";
  { ASSERT_TRUE(Store::open(db).ok()); }
  const QByteArray before = fileBytes(db + "/quorvane.db");
  ASSERT_TRUE(QFile::setPermissions(db, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                                            QFile::ReadGroup | QFile::ExeGroup));
  QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther | QFile::ReadOther);
  // Root may write anywhere; the check runs as an ordinary user, as office staff do.
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    auto store = Store::open(db);
    if (store.ok()) _exit(1);
    const bool clear = store.error().kind == StoreError::Kind::ReadOnly && store.error().message.contains("只读") &&
                       store.error().message.contains("quorvane.db");
    _exit(clear ? 0 : 2);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened anyway, 2: unclear message, 3: could not drop root";
  EXPECT_EQ(fileBytes(db + "/quorvane.db"), before);
}

TEST(Store, GenerationInsertsMissingKeysWholeOrNotAtAll) {
  test::TestContext t;
  Store& s = t.store();
  ASSERT_TRUE(s.insert("tabxqinfo", {{"小区编号", "2"}, {"小区名称", "旧名"}}).ok());
  QVector<Record> batch;
  for (const char* key : {"1", "2", "3"}) batch << Record{{"小区编号", key}, {"小区名称", "新名"}};
  auto inserted = s.insertMissing("tabxqinfo", batch);
  ASSERT_TRUE(inserted.ok()) << inserted.error().message.toStdString();
  EXPECT_EQ(inserted.value(), 2);
  EXPECT_EQ(column(s, "tabxqinfo", "小区编号"), (QStringList{"2", "1", "3"}));
  EXPECT_EQ(column(s, "tabxqinfo", "小区名称"), (QStringList{"旧名", "新名", "新名"}));  // existing left untouched

  // A value that does not fit fails the whole batch: the records before it are not kept.
  QVector<Record> bad{{{"小区编号", "4"}}, {{"小区编号", "5"}, {"小区名称", QString(41, QChar(u'长'))}}};
  EXPECT_FALSE(s.insertMissing("tabxqinfo", bad).ok());
  EXPECT_EQ(s.count(Select("tabxqinfo")).value(), 3);
}

// A batch whose records repeat a value, change it, leave it out and give it again stores each
// record's own values; a record naming a field the others do not is stored with it.
TEST(Store, GenerationStoresEachRecordsOwnValues) {
  test::TestContext t;
  Store& s = t.store();
  const QString same = QStringLiteral("花园小区");
  QVector<Record> batch{{{"小区编号", "1"}, {"小区名称", same}},
                        {{"小区编号", "2"}, {"小区名称", same}},
                        {{"小区编号", "3"}},
                        {{"小区编号", "4"}, {"小区名称", "  "}},
                        {{"小区编号", "5"}, {"小区名称", "东苑 "}},
                        {{"小区编号", "6"}, {"小区名称", same}, {"负责人", "王五"}},
                        {{"小区编号", "7"}, {"小区名称", same}}};
  auto inserted = s.insertMissing("tabxqinfo", batch);
  ASSERT_TRUE(inserted.ok()) << inserted.error().message.toStdString();
  EXPECT_EQ(inserted.value(), 7);
  EXPECT_EQ(column(s, "tabxqinfo", "小区名称"), (QStringList{same, same, "", "", "东苑", same, same}));
  EXPECT_EQ(column(s, "tabxqinfo", "负责人"), (QStringList{"", "", "", "", "", "王五", ""}));
}

// An empty main database beside an organisation database that holds data is a lost file, not a
// first start: it is reported by name and both files stay exactly as they were.
TEST(Store, AnEmptyDatabaseBesideOneWithDataIsReportedAndLeftAsItWas) {
  FILES_ONLY("an empty file beside one with data");
  QTemporaryDir dir;
  const QString db = dir.path() + "/database";
  { ASSERT_TRUE(Store::open(db).ok()); }
  ASSERT_TRUE(QFile::resize(db + "/quorvane.db", 0));
  const QByteArray organisation = fileBytes(db + "/roommanage.db");
  auto store = Store::open(db);
  ASSERT_FALSE(store.ok());
  EXPECT_TRUE(store.error().message.contains("quorvane.db")) << store.error().message.toStdString();
  EXPECT_TRUE(store.error().message.contains("空")) << store.error().message.toStdString();
  EXPECT_EQ(QFileInfo(db + "/quorvane.db").size(), 0);
  EXPECT_EQ(fileBytes(db + "/roommanage.db"), organisation);
}

// A page found damaged while the program runs: the reading fails with the damaged message
// naming the file, in the store's calls and in a grid's page, never with a wrong result.
TEST(Store, ADamagedPageFoundWhileRunningNamesTheFile) {
  FILES_ONLY("a damaged page of the file");
  QTemporaryDir dir;
  const QString db = dir.path() + "/database";
  {
    auto s = Store::open(db).value();
    auto tx = s->transaction(Database::Main);
    for (int i = 0; i < 800; ++i) ASSERT_TRUE(s->insert("tabsmoney", {{"水表编号", QString("SB%1").arg(i)}, {"户主姓名", "某人"}}).ok());
    ASSERT_TRUE(tx.value().commit().ok());
  }
  {
    // The last pages hold the latest rows of the table; they are overwritten with noise.
    QFile f(db + "/quorvane.db");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(f.size() - 4 * 4096);
    f.write(QByteArray(4 * 4096, '\x5a'));
  }
  auto s = Store::open(db);
  ASSERT_TRUE(s.ok()) << s.error().message.toStdString();
  auto rows = s.value()->select(Select("tabsmoney").orderByRowKey(true));
  ASSERT_FALSE(rows.ok());
  EXPECT_EQ(rows.error().kind, StoreError::Kind::NotADatabase);
  EXPECT_TRUE(rows.error().message.contains(QDir::toNativeSeparators(db + "/quorvane.db"))) << rows.error().message.toStdString();
  EXPECT_TRUE(rows.error().message.contains("已损坏"));

  GridModel model(s.value());
  QString reported;
  QObject::connect(&model, &GridModel::readFailed, [&](const QString& m) { reported = m; });
  EXPECT_FALSE(model.setSelection(Select("tabsmoney").orderByRowKey(true)));
  EXPECT_EQ(reported, rows.error().message);
}

// A field name the table does not have is a programming error: every call that takes one
// refuses it, naming the table and the name, and writes nothing.
TEST(Store, MisspelledFieldIsRefusedByEveryCall) {
  test::TestContext t;
  Store& s = t.store();
  ASSERT_TRUE(s.insert("tabtsinfo", {{"投诉编号", "TS00001"}, {"投诉人", "张三"}}).ok());
  const QString typo = "投拆人";
  const QDate day(2026, 12, 22);
  struct Case {
    const char* call;
    std::function<std::optional<StoreError>()> run;
  };
  auto failure = [](const auto& result) { return result.ok() ? std::nullopt : std::optional<StoreError>(result.error()); };
  const std::vector<Case> cases{
      {"insert", [&] { return failure(s.insert("tabtsinfo", {{"投诉编号", "TS00002"}, {typo, "李四"}})); }},
      {"insertNumbered", [&] { return failure(s.insertNumbered("tabtsinfo", {{typo, "李四"}}, "TS")); }},
      {"insertMissing", [&] { return failure(s.insertMissing("tabtsinfo", {{{"投诉编号", "TS00003"}}, {{"投诉编号", "TS00004"}, {typo, "李四"}}})); }},
      {"update values", [&] { return failure(s.update("tabtsinfo", equals("投诉编号", "TS00001"), {{typo, "李四"}})); }},
      {"update condition", [&] { return failure(s.update("tabtsinfo", equals(typo, "张三"), {{"投诉人", "李四"}})); }},
      {"remove", [&] { return failure(s.remove("tabtsinfo", isBlank(typo))); }},
      {"removeWithBlanks", [&] { return failure(s.removeWithBlanks("tabtsinfo", typo, "张三")); }},
      {"exists", [&] { return failure(s.exists("tabtsinfo", equalsAny(typo, {"张三"}))); }},
      {"select equals", [&] { return failure(s.select(Select("tabtsinfo").where(equals(typo, "张三")))); }},
      {"first equalsAny", [&] { return failure(s.first(Select("tabtsinfo").where(equalsAny(typo, {})))); }},
      {"count dateBetween", [&] { return failure(s.count(Select("tabtsinfo").where(dateBetween(typo, day, day)))); }},
      {"select query condition", [&] {
         return failure(s.select(Select("tabtsinfo").where(queryCondition(typo, QueryOp::Like, QueryStyle::Plain, "张"))));
       }},
      {"select combined", [&] {
         return failure(s.select(Select("tabtsinfo").where(equals("投诉编号", "TS00001") && isBlank(typo))));
       }},
      {"orderByText", [&] { return failure(s.select(Select("tabtsinfo").orderByText(typo))); }},
      {"orderByKey", [&] { return failure(s.select(Select("tabtsinfo").orderByKey(typo))); }},
      {"firstValues field", [&] { return failure(s.firstValues(Select("tabtsinfo"), {"投诉人", typo})); }},
      {"firstValues condition", [&] { return failure(s.firstValues(Select("tabtsinfo").where(equals(typo, "张三")), {"投诉人"})); }},
      {"largest field", [&] { return failure(s.largest("tabtsinfo", {typo}, equals("投诉编号", "TS00001"))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const auto error = c.run();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, StoreError::Kind::UnknownField);
    EXPECT_TRUE(error->message.contains("tabtsinfo") && error->message.contains(typo)) << error->message.toStdString();
  }
  // A table without a key has no numbers to give.
  auto keyless = s.largestKey(tableDef("tabbminfo"), "");
  ASSERT_FALSE(keyless.ok());
  EXPECT_EQ(keyless.error().kind, StoreError::Kind::UnknownField);
  EXPECT_EQ(column(s, "tabtsinfo", "投诉编号"), QStringList{"TS00001"});
  EXPECT_EQ(column(s, "tabtsinfo", "投诉人"), QStringList{"张三"});
}
