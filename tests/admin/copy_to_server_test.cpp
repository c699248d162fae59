// quorvane-admin copy-to-server on a server of the tests' own: the demo office moved from its two
// files, the program on the server showing the same records; a filled server refused; a copy
// that fails halfway leaving nothing behind; a folder without server.ini told what to write.
#include <gtest/gtest.h>

#include <QDate>
#include <cmath>
#include <tuple>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "admin/copy_to_server.h"
#include "admin/demo_office.h"
#include "admin/folder_lock.h"
#include "data/postgres/pg_schema.h"
#include "data/store.h"
#include "support/pg_cluster.h"
#include "support/sqlite_access.h"
#include "support/test_context.h"

namespace quorvane::test {
namespace {

using admin::copyToServer;

// The counts and largest row keys of every table on the server.
QStringList serverTables(PgConnection& db) {
  QStringList seen;
  for (const TableDef& t : allTables()) {
    const QString schema = t.database == Database::Main ? QStringLiteral("quorvane") : QStringLiteral("roommanage");
    for (const QStringList& row : db.rows(QStringLiteral("SELECT count(*), max(rowid) FROM \"%1\".\"%2\"").arg(schema, t.name)))
      seen << t.name + QLatin1Char(' ') + row.join(QLatin1Char('/'));
  }
  return seen;
}

// Each test has a database folder of its own whose server.ini names a new empty database, and
// fills its files with the demo office (made once) or a small office of a few records.
class CopyToServer : public ::testing::Test {
 protected:
  static void TearDownTestSuite() {
    delete demo_;
    demo_ = nullptr;
  }

  void SetUp() override {
    conninfo_ = PgCluster::shared().freshDatabase();
    ASSERT_FALSE(conninfo_.isEmpty()) << PgCluster::shared().error().toStdString();
    QFile ini(folder().filePath(QStringLiteral("server.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[server]\nconnection=" + conninfo_.toUtf8() + '\n');
  }

  void useDemoOffice() {
    if (!demo_) {
      demo_ = new QTemporaryDir;
      auto made = admin::makeDemoOffice(demo_->path());
      ASSERT_TRUE(made.ok()) << made.error().message.toStdString();
    }
    for (Database db : {Database::Main, Database::Organisation})
      ASSERT_TRUE(QFile::copy(QDir(demo_->path()).filePath(databaseFileName(db)), folder().filePath(databaseFileName(db))));
  }

  // Three members of staff (one without a birth date) and two other charges.
  void useSmallOffice() {
    auto files = Store::openFiles(path());
    ASSERT_TRUE(files.ok());
    const QString staff = QStringLiteral("tabyginfo"), charges = QStringLiteral("tabothermoney");
    for (const auto& [number, name, born] : {std::tuple{"YG00001", "王伟", QDate(1980, 2, 29)},
                                             std::tuple{"YG00002", "蔡丽华", QDate()}, std::tuple{"YG00003", "潘明", QDate(1975, 12, 1)}})
      ASSERT_TRUE(files.value()->insert(staff, {{QStringLiteral("员工编号"), QString::fromUtf8(number)},
                                                {QStringLiteral("姓名"), QString::fromUtf8(name)}, {QStringLiteral("出生日期"), born}}).ok());
    for (const char* number : {"QT00001", "QT00002"})
      ASSERT_TRUE(files.value()->insert(charges, {{QStringLiteral("收费编号"), QString::fromUtf8(number)},
                                                  {QStringLiteral("科目名称"), QStringLiteral("物业管理费")},
                                                  {QStringLiteral("实收金额"), 123.45}}).ok());
  }

  QDir folder() const { return QDir(dir_.path()); }
  QString path() const { return dir_.path(); }

  static QTemporaryDir* demo_;
  QTemporaryDir dir_;
  QString conninfo_;
};
QTemporaryDir* CopyToServer::demo_ = nullptr;

TEST_F(CopyToServer, MovesEveryTableAndTheProgramOnTheServerShowsTheSameRecords) {
  useDemoOffice();
  auto copied = copyToServer(path());
  ASSERT_TRUE(copied.ok()) << copied.error().message.toStdString();
  ASSERT_EQ(copied.value().tables.size(), allTables().size());

  auto files = Store::openFiles(path(), Store::Options());
  auto server = Store::open(path());
  ASSERT_TRUE(files.ok() && server.ok());
  ASSERT_TRUE(server.value()->onServer());
  // Every table's count; record by record (row keys included: the stored order is the files')
  // the first records of each table, as many as a few screens show; the copy's own checksum
  // vouches for the rest.
  constexpr int kCompared = 2000;
  int chinese = 0, blankDates = 0, dates = 0, cents = 0;
  for (int i = 0; i < allTables().size(); ++i) {
    const TableDef& t = allTables()[i];
    auto count = server.value()->count(Select(t));
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(count.value(), files.value()->count(Select(t)).value()) << t.name.toStdString();
    EXPECT_EQ(copied.value().tables[i].rows, count.value()) << t.name.toStdString();
    auto onFiles = files.value()->select(Select(t).orderByRowKey().limit(kCompared));
    auto onServer = server.value()->select(Select(t).orderByRowKey().limit(kCompared));
    ASSERT_TRUE(onFiles.ok() && onServer.ok()) << t.name.toStdString();
    ASSERT_EQ(onServer.value().size(), onFiles.value().size()) << t.name.toStdString();
    for (int r = 0; r < onFiles.value().size(); ++r) {
      const Record& want = onFiles.value()[r];
      ASSERT_EQ(onServer.value()[r], want) << t.name.toStdString() << " row " << r;
      for (const FieldDef& f : t.fields) {
        const QVariant v = want.value(f.name);
        if (f.kind == FieldKind::Date) ++(v.toDate().isValid() ? dates : blankDates);
        if (f.kind == FieldKind::Numeric && f.decimals > 0 && v.toDouble() != std::floor(v.toDouble())) ++cents;
        if (f.kind == FieldKind::Character && v.toString().contains(QChar(u'号'))) ++chinese;
      }
    }
  }
  EXPECT_GT(chinese, 0);
  EXPECT_GT(dates, 0);
  EXPECT_GT(blankDates, 0);
  EXPECT_GT(cents, 0);

  // The sort keys written with the copied texts list them in the program's text order there too
  // (each table's first records by its first field in that order).
  for (const TableDef& t : allTables()) {
    for (const QString& field : postgres::orderedTextFields(t).mid(0, 1)) {
      auto onFiles = files.value()->select(Select(t).orderByText(field).limit(kCompared));
      auto onServer = server.value()->select(Select(t).orderByText(field).limit(kCompared));
      ASSERT_TRUE(onFiles.ok() && onServer.ok());
      EXPECT_EQ(onServer.value(), onFiles.value()) << t.name.toStdString() << " by " << field.toStdString();
    }
  }

  // The server goes on numbering rows after the largest copied, so the first save after the
  // move takes a row key of its own.
  const qint64 largest = files.value()->select(Select(QStringLiteral("tabtsinfo")).orderByRowKey(true).limit(1)).value()[0][kRowKey].toLongLong();
  auto added = server.value()->insert(QStringLiteral("tabtsinfo"), {{QStringLiteral("投诉编号"), QStringLiteral("TS99999")}});
  ASSERT_TRUE(added.ok()) << added.error().message.toStdString();
  EXPECT_GT(added.value(), largest);
}

TEST_F(CopyToServer, ASecondCopyIntoTheFilledServerIsRefusedAndChangesNothing) {
  useSmallOffice();
  ASSERT_TRUE(copyToServer(path()).ok());
  PgConnection db(conninfo_);
  const QStringList before = serverTables(db);

  auto again = copyToServer(path());
  ASSERT_FALSE(again.ok());
  EXPECT_TRUE(again.error().message.contains(QStringLiteral("服务器上的数据表“"))) << again.error().message.toStdString();
  EXPECT_TRUE(again.error().message.contains(QStringLiteral("已有记录")));
  EXPECT_EQ(serverTables(db), before);
}

TEST_F(CopyToServer, ACopyThatFailsHalfwayLeavesTheServerAsANewDatabase) {
  useSmallOffice();
  // Another tool left a charge whose amount no money field can hold; the server refuses it
  // after the tables before it have been copied.
  {
    RawConnection raw(path(), Database::Main);
    ASSERT_TRUE(raw.exec("UPDATE tabothermoney SET 实收金额 = 1e15 WHERE rowid = (SELECT max(rowid) FROM tabothermoney)"));
  }
  PgConnection db(conninfo_);
  auto failed = copyToServer(path());
  ASSERT_FALSE(failed.ok());
  EXPECT_TRUE(failed.error().message.contains(QStringLiteral("tabothermoney"))) << failed.error().message.toStdString();
  EXPECT_TRUE(failed.error().message.contains(QStringLiteral("服务器上的数据库没有改变")));
  for (const TableDef& t : allTables()) {
    const QString schema = t.database == Database::Main ? QStringLiteral("quorvane") : QStringLiteral("roommanage");
    EXPECT_EQ(db.rows(QStringLiteral("SELECT count(*) FROM \"%1\".\"%2\"").arg(schema, t.name)),
              QVector<QStringList>{{QString::number(t.startRows.size())}})
        << t.name.toStdString();
  }

  // Mended, the same server takes the copy: nothing of the failed one stood in the way.
  {
    RawConnection raw(path(), Database::Main);
    ASSERT_TRUE(raw.exec("UPDATE tabothermoney SET 实收金额 = 0 WHERE 实收金额 = 1e15"));
  }
  auto copied = copyToServer(path());
  EXPECT_TRUE(copied.ok()) << copied.error().message.toStdString();
}

TEST_F(CopyToServer, ARecordTheServerChangesOnTheWayIsFoundByTheCheckAndTheCopyUndone) {
  useSmallOffice();
  // Another tool's trigger on the server alters a member of staff's name as it is written.
  ASSERT_TRUE(Store::open(path()).ok());
  PgConnection db(conninfo_);
  ASSERT_EQ(db.run(QStringLiteral("CREATE FUNCTION quorvane.alter_name() RETURNS trigger LANGUAGE plpgsql AS "
                                  "$$BEGIN NEW.\"姓名\" := NEW.\"姓名\" || '某'; RETURN NEW; END$$; "
                                  "CREATE TRIGGER alter_name BEFORE INSERT ON quorvane.tabyginfo FOR EACH ROW "
                                  "EXECUTE FUNCTION quorvane.alter_name()")),
            QString());
  const QStringList before = serverTables(db);

  auto checked = copyToServer(path());
  ASSERT_FALSE(checked.ok());
  EXPECT_TRUE(checked.error().message.contains(QStringLiteral("数据表“tabyginfo”：3条记录，但内容的校验和不同")))
      << checked.error().message.toStdString();
  EXPECT_EQ(serverTables(db), before);
}

TEST(CopyToServerSetUp, AFolderWithoutServerIniIsToldWhatToWrite) {
  QTemporaryDir dir;
  ASSERT_TRUE(Store::open(dir.path()).ok());
  auto refused = copyToServer(dir.path());
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(refused.error().message.contains(QStringLiteral("没有 server.ini"))) << refused.error().message.toStdString();
  EXPECT_TRUE(refused.error().message.contains(QStringLiteral("[server]\nconnection=host=")));
  EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("server.ini"))));
}

TEST(CopyToServerSetUp, RefusedWhileTheProgramRunsOnTheFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(Store::open(dir.path()).ok());
  QFile ini(QDir(dir.path()).filePath(QStringLiteral("server.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[server]\nconnection=host=/nonexistent dbname=quorvane\n");
  ini.close();
  const auto running = FolderLock::take(dir.path(), FolderLock::Mode::Shared);
  ASSERT_TRUE(running);
  auto refused = copyToServer(dir.path());
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(refused.error().message.contains(QStringLiteral("服务器上的数据库没有改变"))) << refused.error().message.toStdString();
}

}  // namespace
}  // namespace quorvane::test
