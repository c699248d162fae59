// The administrator's safety verbs on a database folder whose server.ini names a server of the
// tests' own: a backup while another process keeps saving loads into a new database with every
// committed record; a restore in one transaction, refused while a workstation is connected;
// the record rules checked on the server; a restore that would mix the engines refused; the daily backup at shutdown dumps the server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "admin/backup.h"
#include "admin/check.h"
#include "admin/restore.h"
#include "admin/server_dump.h"
#include "data/store.h"
#include "registers/charges.h"
#include "registers/houses.h"
#include "second_process.h"
#include "shell/shell.h"
#include "support/pg_cluster.h"
#include "support/server_pass.h"
#include "support/test_context.h"

namespace quorvane::test {
namespace {

const QString kHouse = QStringLiteral("东苑1号楼1101");
const QString kWater = QStringLiteral("tabsmoney");

// One number of the server database.
qint64 serverNumber(const QString& conninfo, const QString& sql) {
  PgConnection db(conninfo);
  const QVector<QStringList> rows = db.rows(sql);
  return rows.isEmpty() ? -1 : rows.first().value(0).toLongLong();
}

// Every table's count on the server, by name.
QMap<QString, qint64> tableCounts(const QString& conninfo) {
  QMap<QString, qint64> counts;
  for (const TableDef& t : allTables()) {
    const QString schema = t.database == Database::Main ? QStringLiteral("quorvane") : QStringLiteral("roommanage");
    counts[t.name] = serverNumber(conninfo, QStringLiteral("SELECT count(*) FROM \"%1\".\"%2\"").arg(schema, t.name));
  }
  return counts;
}

// Each test's database folder names a new database of the server, on which the program has made
// its tables: three houses and `charges` water charges of one of them.
class ServerSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    conninfo_ = PgCluster::shared().freshDatabase();
    ASSERT_FALSE(conninfo_.isEmpty()) << PgCluster::shared().error().toStdString();
    ASSERT_TRUE(nameServerDatabase(db(), conninfo_));
  }

  std::shared_ptr<Store> office(int charges) {
    auto opened = Store::open(db(), Store::Options{5000});
    EXPECT_TRUE(opened.ok()) << opened.error().message.toStdString();
    if (!opened) return nullptr;
    auto store = opened.value();
    EXPECT_TRUE(store->onServer());
    houses::Generation g;
    g.estate = QStringLiteral("东苑");
    g.building = QStringLiteral("1号楼");
    g.lastUnit = g.floors = 1;
    g.perFloor = 3;
    EXPECT_TRUE(store->insertMissing(houses::kTable, houses::generated(g)).ok());
    QVector<Record> earlier;
    for (int i = 1; i <= charges; ++i)
      earlier << Record{{QStringLiteral("水表编号"), QStringLiteral("SB%1").arg(i, 5, 10, QLatin1Char('0'))},
                        {charges::kHouse, kHouse}, {charges::kReading, double(i)}};
    EXPECT_EQ(store->insertMissing(kWater, earlier).value(), charges);
    return store;
  }

  QString db() const { return dir_.filePath(QStringLiteral("database")); }
  QString backup(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
  QString conninfo_;
};

TEST_F(ServerSafety, ABackupWhileAnotherProcessSavesLoadsIntoANewDatabaseWithEveryCommittedRecord) {
  office(3000);
  SecondProcess writer(QStringLiteral("writer"), db(), kHouse);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(writer.nextLine().startsWith(QStringLiteral("saved"))) << writer.latestLine().toStdString();
  const int savedBefore = writer.latestLine().section(QLatin1Char(' '), 1, 1).toInt();

  auto done = admin::backUp(db(), backup(QStringLiteral("copy")));
  ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
  EXPECT_TRUE(done.value().server);
  EXPECT_TRUE(writer.nextLine().startsWith(QStringLiteral("saved"))) << "the workstation goes on saving";
  const QString dump = QDir(backup(QStringLiteral("copy"))).filePath(QStringLiteral("quorvane.dump"));
  EXPECT_EQ(QDir(backup(QStringLiteral("copy"))).entryList(QDir::Files), QStringList{QStringLiteral("quorvane.dump")});
  EXPECT_TRUE(admin::dumpProblems(dump).isEmpty()) << admin::dumpProblems(dump).join('\n').toStdString();

  // The database administrator's load into a new empty database.
  const QString fresh = PgCluster::shared().freshDatabase();
  QProcess load;
  load.start(admin::clientProgram(QStringLiteral("pg_restore")), {QStringLiteral("--single-transaction"), QStringLiteral("--no-owner"),
                                                                  QStringLiteral("--dbname=") + fresh, dump});
  ASSERT_TRUE(load.waitForFinished(60000));
  ASSERT_EQ(load.exitCode(), 0) << load.readAllStandardError().toStdString();
  // One committed moment: every charge saved before the backup began, the writer's numbers
  // without a gap, and every other table as it is on the server.
  const qint64 restored = serverNumber(fresh, QStringLiteral("SELECT count(*) FROM quorvane.tabsmoney"));
  EXPECT_GE(restored, 3000 + savedBefore);
  EXPECT_EQ(serverNumber(fresh, QStringLiteral("SELECT max(substr(\"水表编号\", 3)::int) FROM quorvane.tabsmoney")), restored);
  QMap<QString, qint64> loaded = tableCounts(fresh), live = tableCounts(conninfo_);
  loaded.remove(kWater);
  live.remove(kWater);
  EXPECT_EQ(loaded, live);
}

TEST_F(ServerSafety, ARestoreReplacesTheServersRecordsInOneTransactionOnlyWhenNoWorkstationIsConnected) {
  auto store = office(20);
  ASSERT_TRUE(store);
  ASSERT_TRUE(admin::backUp(db(), backup(QStringLiteral("copy"))).ok());
  const QMap<QString, qint64> atBackup = tableCounts(conninfo_);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(charges::record(*store, charges::Kind::Water, {{charges::kHouse, kHouse}, {charges::kReading, 1.0}}).ok());

  auto refused = admin::restore(backup(QStringLiteral("copy")), db());
  ASSERT_FALSE(refused.ok()) << "the program is still connected";
  EXPECT_TRUE(refused.error().message.contains(QStringLiteral("所有工作站退出程序"))) << refused.error().message.toStdString();
  EXPECT_EQ(serverNumber(conninfo_, QStringLiteral("SELECT count(*) FROM quorvane.tabsmoney")), 23);

  store.reset();
  auto restored = admin::restore(backup(QStringLiteral("copy")), db());
  ASSERT_TRUE(restored.ok()) << restored.error().message.toStdString();
  EXPECT_EQ(tableCounts(conninfo_), atBackup);
  ASSERT_EQ(restored.value().kept.size(), 1);
  EXPECT_TRUE(admin::dumpProblems(restored.value().kept.first()).isEmpty()) << "what the server held is kept as a dump";
  {
    auto reopened = Store::open(db());
    ASSERT_TRUE(reopened.ok()) << reopened.error().message.toStdString();
    EXPECT_TRUE(charges::record(*reopened.value(), charges::Kind::Water, {{charges::kHouse, kHouse}, {charges::kReading, 2.0}}).ok())
        << "the restored tables take new records";
  }

  // A damaged dump is refused before anything changes.
  QFile cut(QDir(backup(QStringLiteral("copy"))).filePath(QStringLiteral("quorvane.dump")));
  ASSERT_TRUE(cut.resize(cut.size() / 2));
  auto damaged = admin::restore(backup(QStringLiteral("copy")), db());
  EXPECT_FALSE(damaged.ok());
  EXPECT_EQ(serverNumber(conninfo_, QStringLiteral("SELECT count(*) FROM quorvane.tabsmoney")), 21);
}

// A restore that would mix the engines is refused, saying what to do instead.
TEST_F(ServerSafety, VerbsOfTheFilesRefuseOnAServerAndAServerBackupIsNotRestoredIntoFiles) {
  office(1).reset();
  ASSERT_TRUE(admin::backUp(db(), backup(QStringLiteral("dump"))).ok());
  TestContext files;  // an office on the two files
  ASSERT_TRUE(admin::backUp(files.databaseFolder(), backup(QStringLiteral("files"))).ok());

  auto filesOntoServer = admin::restore(backup(QStringLiteral("files")), db());
  ASSERT_FALSE(filesOntoServer.ok());
  EXPECT_TRUE(filesOntoServer.error().message.contains(QStringLiteral("copy-to-server")));
  auto dumpIntoFiles = admin::restore(backup(QStringLiteral("dump")), files.databaseFolder());
  ASSERT_FALSE(dumpIntoFiles.ok());
  EXPECT_TRUE(dumpIntoFiles.error().message.contains(QStringLiteral("pg_restore --single-transaction")));
  EXPECT_EQ(serverNumber(conninfo_, QStringLiteral("SELECT count(*) FROM quorvane.tabsmoney")), 1);
}

// The record rules read the server (one read-only transaction over both schemas): a clean office
// passes, and each rule broken by another tool's statement is reported by the record's key.
TEST_F(ServerSafety, TheCheckReadsTheServerAndReportsEachBrokenRuleByKey) {
  office(2).reset();
  auto clean = admin::check(db());
  ASSERT_TRUE(clean.ok()) << clean.error().message.toStdString();
  EXPECT_TRUE(clean.value().isEmpty()) << (clean.value().isEmpty() ? "" : clean.value().first().text.toStdString());

  PgConnection server(conninfo_);
  ASSERT_EQ(server.run(QString::fromUtf8(
                "UPDATE quorvane.tabsmoney SET \"房间编号\" = '西苑1号楼1101' WHERE \"水表编号\" = 'SB00001';"
                "INSERT INTO quorvane.tabyginfo (\"员工编号\") VALUES ('YG123'), ('YG00001'), ('YG00001  ');"
                "UPDATE quorvane.tabfwinfo SET \"房主代号\" = '东苑1号楼1103' WHERE \"房间编号\" = '东苑1号楼1103';"
                "INSERT INTO quorvane.tabyzinfo (\"业主代号\", \"购入房编号\") VALUES ('Z1', '东苑9号楼909'), ('O1', '东苑1号楼1102');"
                "UPDATE quorvane.tabfwinfo SET \"房主代号\" = 'O1', \"是否空闲\" = true WHERE \"房间编号\" = '东苑1号楼1102';"
                "INSERT INTO quorvane.tabtsinfo (\"投诉编号\") VALUES ('  ')")),
            "");
  const QMap<QString, qint64> before = tableCounts(conninfo_);
  auto found = admin::check(db());
  ASSERT_TRUE(found.ok()) << found.error().message.toStdString();
  QSet<QPair<int, QString>> reported;
  for (const admin::Finding& f : found.value()) reported.insert({int(f.rule), f.key});
  using admin::Rule;
  const QVector<QPair<Rule, QString>> expected = {
      {Rule::ChargeHouse, "SB00001"},      {Rule::NumberForm, "YG123"},   {Rule::NumberTwice, "YG00001"},
      {Rule::HouseOwners, "东苑1号楼1103"}, {Rule::OwnerHouse, "Z1"},      {Rule::OwnerHouse, "O1"},
      {Rule::HouseHead, "东苑1号楼1102"},   {Rule::BlankKey, "第1条记录"},
  };
  for (const auto& [rule, key] : expected)
    EXPECT_TRUE(reported.contains({int(rule), key})) << "rule " << int(rule) << " for " << key.toStdString();
  EXPECT_EQ(tableCounts(conninfo_), before) << "the check changes nothing";
}

TEST_F(ServerSafety, ABackupTheServerRefusesIsToldAndLeavesNoFile) {
  ASSERT_TRUE(nameServerDatabase(db(), PgCluster::shared().connectionString(QStringLiteral("no_such_database"))));
  auto done = admin::backUp(db(), backup(QStringLiteral("copy")));
  ASSERT_FALSE(done.ok());
  EXPECT_TRUE(done.error().message.contains(QStringLiteral("pg_dump"))) << done.error().message.toStdString();
  EXPECT_TRUE(done.error().message.contains(QStringLiteral("no_such_database"))) << "the server's own words";
  EXPECT_FALSE(QDir(backup(QStringLiteral("copy"))).exists());
}

TEST_F(ServerSafety, TheDailyBackupAtShutdownDumpsTheServer) {
  office(5).reset();
  TestContext t;
  ASSERT_TRUE(nameServerDatabase(t.databaseFolder(), conninfo_));
  bool ended = false;
  {
    Shell shell(t.ctx(), {.endProcess = [&] { ended = true; }});
    shell.quit();  // a failed backup would show a box, which fails the test
  }
  EXPECT_TRUE(ended);
  const QString daily = admin::datedFolder(t.databaseFolder(), t.clock().now(), true);
  EXPECT_TRUE(admin::dumpProblems(QDir(daily).filePath(QStringLiteral("quorvane.dump"))).isEmpty());
  EXPECT_FALSE(QFile::exists(QDir(daily).filePath(QStringLiteral("quorvane.db"))));
  auto again = admin::dailyBackUp(t.databaseFolder(), t.clock().now().addSecs(60));
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(again.value().has_value()) << "one a day";
}

}  // namespace
}  // namespace quorvane::test
