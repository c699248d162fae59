// The administrator's safety tools on real database files: a backup while another process
// keeps saving, restores refused or cut short, the check's rules, and the demo office.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "admin/backup.h"
#include "admin/check.h"
#include "admin/demo_office.h"
#include "admin/folder_lock.h"
#include "admin/restore.h"
#include "admin/sqlite_safety.h"
#include "data/store.h"
#include "registers/charges.h"
#include "registers/houses.h"
#include "registers/members.h"
#include "registers/owners.h"
#include "second_process.h"
#include "shell/shell.h"
#include "support/test_context.h"

namespace quorvane::test {
namespace {

using admin::Rule;

// The first of the three houses smallOffice generates. Its owner takes the same text as a code, so
// the cases below look for it both as a house key and as an owner key.
const QString kHouse = QStringLiteral("东苑1号楼1101");

// Files are compared by the SHA-256 of their whole content. One that cannot be opened gives the
// word "missing" instead, so a vanished file still changes the folder's digest.
QByteArray digest(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return "missing";
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
// Main file first, then the organisation's. The restore test joins the digests of the two kept
// files in the same order and compares them with this.
QByteArray folderDigest(const QString& folder) {
  return digest(folder + QStringLiteral("/quorvane.db")) + digest(folder + QStringLiteral("/roommanage.db"));
}

// Overwrites the file's pages after the first with noise, as a failing disk would.
void damage(const QString& file) {
  QFile f(file);
  // ReadWrite keeps the existing content, where WriteOnly alone would truncate it. The first 4096
  // bytes stay as they are, so the SQLite header survives and the damage lies behind it. The
  // length stays too: a file of 12288 bytes gets 8192 bytes of noise.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_GT(f.size(), 8192);
  f.seek(4096);
  f.write(QByteArray(int(f.size()) - 4096, '\x5a'));
}

// A small office whose records keep every rule: three houses, one owner with the head of the
// household, one water charge, one member of staff.
std::shared_ptr<Store> smallOffice(const QString& folder) {
  auto opened = Store::open(folder, Store::Options{500});
  // Fatal assertions need a function returning void, so the steps here use EXPECT.
  EXPECT_TRUE(opened.ok());
  auto store = opened.value();
  // One unit, one floor and three houses a floor give 1101, 1102 and 1103; the check's cases name
  // all three.
  houses::Generation g{.estate = QStringLiteral("东苑"), .building = QStringLiteral("1号楼"), .lastUnit = 1, .floors = 1, .perFloor = 3};
  EXPECT_TRUE(store->insertMissing(houses::kTable, houses::generated(g)).ok());
  EXPECT_TRUE(owners::save(*store, {{owners::kCode, kHouse}, {owners::kHouse, kHouse}, {owners::kName, QStringLiteral("王伟")},
                                    {owners::kOccupancy, owners::kHasMovedIn}})
                  .ok());
  // The charge gets the number SB00001 and the member of staff below YG00001. Later tests count on
  // from these and name them as expected keys.
  EXPECT_TRUE(charges::record(*store, charges::Kind::Water, {{charges::kHouse, kHouse}, {charges::kReading, 12.0}}).ok());
  EXPECT_TRUE(store->insertNumbered(QStringLiteral("tabyginfo"), {{QStringLiteral("姓名"), QStringLiteral("李强")}}, QStringLiteral("YG")).ok());
  return store;
}

// Asks only whether this rule was reported for this key. Further findings do not matter, since one
// change can break several rules at once.
bool reports(const QVector<admin::Finding>& found, Rule rule, const QString& key) {
  return std::any_of(found.begin(), found.end(), [&](const admin::Finding& f) { return f.rule == rule && f.key == key; });
}

std::string listed(const QVector<admin::Finding>& found) {
  QStringList lines;
  for (const auto& f : found) lines << f.text;
  return lines.join(QLatin1Char('\n')).toStdString();
}

TEST(Backup, TakenWhileAnotherProcessSavesHoldsEverySavedRecordAndPassesTheCheck) {
  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("database"));
  {
    auto store = smallOffice(db);
    // Enough pages that the copy takes many steps, so saves fall between them.
    QVector<Record> earlier;
    // Starts at 2 because smallOffice has already used SB00001. Numbers 2 to 40000 make the 39999
    // inserted rows expected below, and the writer's charges go on from SB40001.
    for (int i = 2; i <= 40000; ++i)
      earlier << Record{{QStringLiteral("水表编号"), QStringLiteral("SB%1").arg(i, 5, 10, QLatin1Char('0'))},
                        {charges::kHouse, kHouse}, {charges::kOwnerName, QStringLiteral("王伟")}, {charges::kReading, double(i)}};
    ASSERT_EQ(store->insertMissing(QStringLiteral("tabsmoney"), earlier).value(), 39999);
  }
  SecondProcess writer(QStringLiteral("writer"), db, kHouse);
  // Waits for five confirmed saves, so the writer is certainly at work before the backup begins. A
  // line reads "saved 5 3": the count of saves, then the longest one so far in milliseconds.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(writer.nextLine().startsWith(QStringLiteral("saved"))) << writer.latestLine().toStdString();
  const int savedBefore = writer.latestLine().section(QLatin1Char(' '), 1, 1).toInt();

  const QString target = dir.filePath(QStringLiteral("copy"));
  auto done = admin::backUp(db, target, {.firstStepPages = 16, .pauseMs = 5});
  ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
  const QStringList after = writer.latestLine().split(QLatin1Char(' '));
  ASSERT_EQ(after.value(0), QStringLiteral("saved")) << after.join(' ').toStdString();
  EXPECT_GT(after[1].toInt(), savedBefore) << "the workstation went on saving during the backup";
  EXPECT_LT(after[2].toInt(), 5000) << "no save waited as long as the busy wait";

  auto found = admin::check(target);
  ASSERT_TRUE(found.ok());
  EXPECT_TRUE(found.value().isEmpty()) << listed(found.value());
  auto copy = safety::ReadOnlyFile::open(target + QStringLiteral("/quorvane.db"));
  ASSERT_TRUE(copy.ok());
  QSet<QString> numbers;
  for (const QVariantList& r : copy.value()->rows(QStringLiteral("SELECT \"水表编号\" FROM tabsmoney")).value()) numbers << r[0].toString();
  // Saves confirmed before the backup began must be in the copy: with savedBefore at 5, SB00001 to
  // SB40005. Later ones may or may not have made it, so they are not looked for.
  for (int i = 1; i <= 40000 + savedBefore; ++i)
    ASSERT_TRUE(numbers.contains(QStringLiteral("SB%1").arg(i, 5, 10, QLatin1Char('0')))) << i;
  EXPECT_TRUE(QFile::exists(target + QStringLiteral("/roommanage.db")));
  EXPECT_TRUE(QDir(target).entryList({QStringLiteral("*.partial")}).isEmpty());
}

TEST(Backup, TheDayHasOneDailyBackupAndTheSevenNewestAreKept) {
  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("database"));
  smallOffice(db);
  // A backup older than all the daily ones but without their -daily ending, to show that thinning
  // out by age passes it over.
  const QString own = admin::datedFolder(db, QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
  ASSERT_TRUE(admin::backUp(db, own).ok());
  for (int day = 1; day <= 9; ++day) {
    const QDateTime evening(QDate(2026, 3, day), QTime(18, 0));
    // The result has two layers: an error when the backup fails, and an empty optional when
    // nothing was due. The second call, an hour later on the same day, must succeed with the empty
    // one.
    auto first = admin::dailyBackUp(db, evening);
    ASSERT_TRUE(first.ok() && first.value().has_value());
    auto second = admin::dailyBackUp(db, evening.addSecs(3600));
    ASSERT_TRUE(second.ok());
    EXPECT_FALSE(second.value().has_value()) << "one a day";
  }
  // Names begin with the date, so sorting by name is sorting by day and first() is the oldest.
  // Nine days with seven kept lose the first two, which leaves the third in front.
  const QStringList daily = QDir(admin::backupRoot(db)).entryList({QStringLiteral("*-daily")}, QDir::Dirs, QDir::Name);
  ASSERT_EQ(daily.size(), admin::kDailyKept);
  EXPECT_TRUE(daily.first().startsWith(QStringLiteral("2026-03-03")));
  EXPECT_TRUE(QDir(own).exists()) << "the administrator's own backup stays";
}

TEST(Backup, AFailedDailyBackupIsToldAndTheShutdownGoesOn) {
  TestContext t;
  // A file where the backup folder belongs: no backup can be written.
  QFile blocker(admin::backupRoot(t.databaseFolder()));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  bool ended = false;
  Shell shell(t.ctx(), {.endProcess = [&] { ended = true; }});
  // The box must be announced before quit, since an unannounced box fails the test; allShown then
  // proves that it did appear.
  t.dialogs().expect(Box::Exclamation, QStringLiteral("数据备份"), {});
  shell.quit();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(t.dialogs().allShown());
}

TEST(Backup, AFailedDailyBackupAtAnEndTheSystemAsksForIsNotedWithoutABox) {
  TestContext t;
  // The organisation's file gone from the folder (the open connection keeps its own).
  ASSERT_TRUE(QFile::remove(t.databaseFolder() + QStringLiteral("/roommanage.db")));
  bool ended = false;
  Shell shell(t.ctx(), {.endProcess = [&] { ended = true; }});
  shell.quitBySystem();  // any box would fail the test: none is expected
  EXPECT_TRUE(ended);
  // With no box to show, the failure is left as a text file in the backup folder, and it must name
  // the file that was missing.
  QFile note(admin::backupRoot(t.databaseFolder()) + QStringLiteral("/备份失败.txt"));
  ASSERT_TRUE(note.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(note.readAll()).contains(QStringLiteral("roommanage.db")));
  EXPECT_TRUE(QDir(admin::backupRoot(t.databaseFolder())).entryList({QStringLiteral("*-daily")}, QDir::Dirs).isEmpty())
      << "no half backup left";
}

TEST(Restore, RefusedWhileTheProgramRunsOnTheFolder) {
  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("database"));
  smallOffice(db);
  const QString copy = dir.filePath(QStringLiteral("copy"));
  ASSERT_TRUE(admin::backUp(db, copy).ok());
  const QByteArray before = folderDigest(db);
  {
    // This process holds the folder lock in shared mode. Its line "locked" must arrive first, or
    // the restore could run before the lock is taken. Leaving the block kills the process, which
    // frees the lock.
    SecondProcess program(QStringLiteral("lock"), db);
    ASSERT_EQ(program.nextLine(), QStringLiteral("locked"));
    auto r = admin::restore(copy, db);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().message.contains(QStringLiteral("程序正在使用"))) << r.error().message.toStdString();
    EXPECT_EQ(folderDigest(db), before);
  }
  // The program gone, the same restore goes ahead.
  EXPECT_TRUE(admin::restore(copy, db).ok());
}

TEST(Restore, ReplacesBothDatabasesAndKeepsTheReplacedFiles) {
  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("database"));
  const QString copy = dir.filePath(QStringLiteral("copy"));
  {
    auto store = smallOffice(db);
    ASSERT_TRUE(admin::backUp(db, copy).ok());
    // This second charge exists only in the live database. After the restore the count of
    // tabsmoney is 1 again, not 2, which proves the older state came back.
    ASSERT_TRUE(charges::record(*store, charges::Kind::Water, {{charges::kHouse, kHouse}}).ok());  // after the backup
  }
  const QByteArray before = folderDigest(db);
  auto r = admin::restore(copy, db, {.now = QDateTime(QDate(2026, 5, 1), QTime(8, 0))});
  ASSERT_TRUE(r.ok()) << r.error().message.toStdString();
  EXPECT_EQ(folderDigest(db), folderDigest(copy));
  ASSERT_EQ(r.value().kept.size(), 2);
  EXPECT_EQ(digest(r.value().kept[0]) + digest(r.value().kept[1]), before);
  EXPECT_TRUE(r.value().kept[0].endsWith(QStringLiteral("quorvane.db.before-restore-20260501-080000")));
  auto store = Store::open(db);
  ASSERT_TRUE(store.ok());
  EXPECT_EQ(store.value()->count(Select(QStringLiteral("tabsmoney"))).value(), 1);
}

TEST(Restore, ACopyThatFailsOrIsCutShortLeavesBothDatabasesAsTheyWere) {
  // Either the copy's second file is damaged beforehand, or the restore is stopped at the named
  // step. Both databases must keep their bytes even when only the second replacement fails.
  struct Case {
    const char* name;
    bool damageSecond;
    const char* failingStep;
  };
  const Case cases[] = {
      {"second file of the copy damaged", true, ""},
      {"disk full while copying", false, "copy"},
      {"first file cannot be replaced", false, "rename-first"},
      {"second file cannot be replaced", false, "rename-second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("database"));
    const QString copy = dir.filePath(QStringLiteral("copy"));
    {
      auto store = smallOffice(db);
      // The backup comes before the 200 rows, so the live organisation file differs from its copy
      // and a replacement not undone would show in the digest.
      ASSERT_TRUE(admin::backUp(db, copy).ok());
      // The organisation's file grows past one page, so damage reaches its content.
      for (int i = 0; i < 200; ++i) ASSERT_TRUE(store->insert(QStringLiteral("tabbdwdy"), {{QStringLiteral("单位名称"), QString(40, QChar(u'物'))}}).ok());
    }
    if (c.damageSecond) {
      // QFile::copy refuses to overwrite, so the small backed-up file goes first. The grown live
      // file takes its place and is then damaged; the live one itself stays whole.
      QFile::remove(copy + QStringLiteral("/roommanage.db"));
      ASSERT_TRUE(QFile::copy(db + QStringLiteral("/roommanage.db"), copy + QStringLiteral("/roommanage.db")));
      damage(copy + QStringLiteral("/roommanage.db"));
    }
    const QByteArray before = folderDigest(db);
    const QStringList filesBefore = QDir(db).entryList(QDir::Files);
    admin::RestoreOptions options;
    const QString failing = QString::fromUtf8(c.failingStep);
    // Called with a step's name; answering false makes the restore treat that step as failed. This
    // brings about a full disk or a blocked rename without needing either.
    options.allowStep = [&](const QString& step) { return step != failing; };
    auto r = admin::restore(copy, db, options);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().message.contains(QStringLiteral("数据库没有改变"))) << r.error().message.toStdString();
    EXPECT_EQ(folderDigest(db), before);
    QStringList filesAfter = QDir(db).entryList(QDir::Files);
    filesAfter.removeAll(QStringLiteral("quorvane.lock"));  // the lock file stays, empty
    EXPECT_EQ(filesAfter, filesBefore) << "nothing left behind";
  }
}

TEST(Check, ReportsEachBrokenRuleByTheRecordsKey) {
  const QString owner = kHouse;
  // Each case makes one change to a correct office and names the rule it breaks and the key under
  // which the finding must appear.
  struct Case {
    const char* name;
    std::function<void(Store&)> breakIt;
    Rule rule;
    QString key;
  };
  const auto exec = [](const char* sql) {
    return [sql](Store& s) { ASSERT_TRUE(s.exec(Database::Main, QString::fromUtf8(sql)).ok()) << sql; };
  };
  // The owner's rule reports the owner's code and the house rules the house, though both read
  // alike here. A number with trailing spaces counts as the same number, so 'YG00001  ' is a
  // second YG00001. A record whose key is blank has nothing to be named by and is reported by its
  // position instead.
  const std::vector<Case> cases = {
      {"owner's house missing", exec("UPDATE tabyzinfo SET 购入房编号 = '东苑9号楼909'"), Rule::OwnerHouse, owner},
      {"owner's house names another owner", exec("UPDATE tabfwinfo SET 房主代号 = '东苑1号楼1102' WHERE 房间编号 = '东苑1号楼1101'"),
       Rule::OwnerHouse, owner},
      {"owner's house free", exec("UPDATE tabfwinfo SET 是否空闲 = 1 WHERE 房间编号 = '东苑1号楼1101'"), Rule::OwnerHouse, owner},
      {"house with two owners", exec("INSERT INTO tabyzinfo (业主代号, 购入房编号) VALUES ('东苑1号楼1101A', '东苑1号楼1101')"),
       Rule::HouseOwners, kHouse},
      {"house with an owner code but no owner", exec("UPDATE tabfwinfo SET 房主代号 = '东苑1号楼1103' WHERE 房间编号 = '东苑1号楼1103'"),
       Rule::HouseOwners, QStringLiteral("东苑1号楼1103")},
      {"house without a head of household", exec("DELETE FROM tabrkinfo"), Rule::HouseHead, kHouse},
      {"house with two heads", exec("INSERT INTO tabrkinfo (人口编号, 与户主关系, 房间编号) VALUES ('RK00002', '户主', '东苑1号楼1101')"),
       Rule::HouseHead, kHouse},
      {"charge of a house that is not there", exec("UPDATE tabsmoney SET 房间编号 = '西苑1号楼1101'"), Rule::ChargeHouse, QStringLiteral("SB00001")},
      {"number too short", exec("UPDATE tabyginfo SET 员工编号 = 'YG123'"), Rule::NumberForm, QStringLiteral("YG123")},
      {"number with another prefix", exec("UPDATE tabsmoney SET 水表编号 = 'DB00001'"), Rule::NumberForm, QStringLiteral("DB00001")},
      {"number given twice", exec("INSERT INTO tabyginfo (员工编号) VALUES ('YG00001  ')"), Rule::NumberTwice, QStringLiteral("YG00001")},
      {"record with a blank key", exec("INSERT INTO tabtsinfo (投诉编号) VALUES ('  ')"), Rule::BlankKey, QStringLiteral("第1条记录")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("database"));
    {
      auto store = smallOffice(db);
      // A first check must find nothing, otherwise a finding after the change could not be put
      // down to that change.
      auto clean = admin::check(db);
      ASSERT_TRUE(clean.ok());
      ASSERT_TRUE(clean.value().isEmpty()) << listed(clean.value());
      c.breakIt(*store);
    }
    // Taken after the store has closed, so that only the check could account for a difference.
    const QByteArray before = folderDigest(db);
    auto found = admin::check(db);
    ASSERT_TRUE(found.ok()) << found.error().message.toStdString();
    EXPECT_TRUE(reports(found.value(), c.rule, c.key)) << listed(found.value());
    EXPECT_EQ(folderDigest(db), before) << "the check changes nothing";
  }
}

TEST(Check, ADamagedFileFailsTheEnginesIntegrityCheck) {
  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("database"));
  {
    auto store = smallOffice(db);
    QVector<Record> many;
    // Three thousand well-formed staff numbers, YG10000 to YG12999, make the file large enough for
    // damage() to reach stored records.
    for (int i = 0; i < 3000; ++i) many << Record{{QStringLiteral("员工编号"), QStringLiteral("YG%1").arg(10000 + i)}};
    ASSERT_TRUE(store->insertMissing(QStringLiteral("tabyginfo"), many).ok());
  }
  damage(db + QStringLiteral("/quorvane.db"));
  auto found = admin::check(db);
  // Damage is a finding, not an error: the check itself succeeds and names the file as the key.
  ASSERT_TRUE(found.ok());
  EXPECT_TRUE(reports(found.value(), Rule::Integrity, QStringLiteral("quorvane.db"))) << listed(found.value());
}

TEST(DemoOffice, PassesTheCheckWithTheSameCountsEveryRunAndRefusesAFolderWithRecords) {
  QTemporaryDir a, b;
  auto first = admin::makeDemoOffice(a.filePath(QStringLiteral("database")));
  ASSERT_TRUE(first.ok()) << first.error().message.toStdString();
  auto found = admin::check(a.filePath(QStringLiteral("database")));
  ASSERT_TRUE(found.ok());
  EXPECT_TRUE(found.value().isEmpty()) << listed(found.value());

  const auto& n = first.value();
  EXPECT_EQ(n.value(QStringLiteral("tabxqinfo")), 3);
  EXPECT_GE(n.value(QStringLiteral("tabdlinfo")), 24);
  // Within 300 of 3000, that is 2700 to 3300. The exact number is left open here, while the
  // comparison of the two runs below demands that it repeats.
  EXPECT_NEAR(double(n.value(QStringLiteral("tabfwinfo"))), 3000, 300);
  for (const char* table : {"tabyzinfo", "tabrkinfo", "tabyginfo", "tabsmoney", "tabdianmoney", "tabmqmoney", "tabcnmoney",
                            "tabothermoney", "tabtsinfo", "tabwxinfo", "tabzxinfo", "tabzxgroup", "tabpb", "tabpurview"})
    EXPECT_GT(n.value(QString::fromUtf8(table)), 0) << table;
  EXPECT_GT(n.value(QStringLiteral("tabkmsd")), 4) << "other fee items beside the fixed four";

  auto second = admin::makeDemoOffice(b.filePath(QStringLiteral("database")));
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second.value(), first.value());
  // The same records, not only as many.
  auto x = safety::ReadOnlyFile::open(a.filePath(QStringLiteral("database/quorvane.db")));
  auto y = safety::ReadOnlyFile::open(b.filePath(QStringLiteral("database/quorvane.db")));
  const QString sample = QStringLiteral("SELECT * FROM tabyzinfo ORDER BY rowid DESC LIMIT 5");
  EXPECT_EQ(x.value()->rows(sample).value(), y.value()->rows(sample).value());

  auto again = admin::makeDemoOffice(a.filePath(QStringLiteral("database")));
  ASSERT_FALSE(again.ok());
  EXPECT_TRUE(again.error().message.contains(QStringLiteral("已有数据")));
}

}  // namespace
}  // namespace quorvane::test
