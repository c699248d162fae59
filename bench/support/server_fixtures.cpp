#include "support/server_fixtures.h"

#include <libpq-fe.h>

#include <QDir>
#include <QFile>

#include "data/postgres/pg_schema.h"
#include "data/store.h"
#include "data/text_order.h"
#include "registers/owners.h"
#include "support/bench_support.h"
#include "support/server_cluster.h"

namespace quorvane::bench {
namespace {

void execOrDie(PGconn* conn, const QByteArray& sql) {
  PGresult* r = PQexec(conn, sql.constData());
  const ExecStatusType s = PQresultStatus(r);
  PQclear(r);
  if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) qFatal("%s: %s", sql.left(200).constData(), PQerrorMessage(conn));
}

// A text value in COPY's text format; the sort key as bytea (\x and hex, its backslash doubled).
QByteArray sortKeyCell(const QString& text) { return "\\\\x" + sortKey(text).toHex(); }

// The charges of chargesFolder() written with COPY, each ordered text field with its sort key.
void copyCharges(PGconn* conn, int records) {
  const TableDef& charges = tableDef("tabsmoney");
  const QStringList ordered = postgres::orderedTextFields(charges);
  QByteArray columns;
  for (const FieldDef& f : charges.fields) columns += quoteName(f.name).toUtf8() + ", ";
  for (const QString& f : ordered) columns += quoteName(postgres::sortKeyColumn(f)).toUtf8() + ", ";
  columns.chop(2);
  execOrDie(conn, "BEGIN");
  PGresult* r = PQexec(conn, "COPY quorvane.tabsmoney (" + columns + ") FROM STDIN");
  if (PQresultStatus(r) != PGRES_COPY_IN) qFatal("COPY: %s", PQerrorMessage(conn));
  PQclear(r);
  const char* surnames[] = {"张", "王", "李", "赵", "陈", "刘", "黄", "潘", "蔡", "丁"};
  QByteArray batch;
  for (int i = 1; i <= records; ++i) {
    // The rows of chargesFolder(): the same number, owner, house, readings and amounts.
    const QString number = chargeNumber(i);
    const QString owner = QString::fromUtf8(surnames[i % 10]) + QStringLiteral("住户%1").arg(i % 5000);
    const QString house = QStringLiteral("花园小区%1号楼%2").arg(i % 40).arg(1000 + i % 3000);
    const QVariantMap values{{"水表编号", number}, {"户主姓名", owner}, {"房间编号", house}};
    batch += number.toUtf8() + '\t' + owner.toUtf8() + "\t2.5\t2026-11-01\t2026-11-30\t" + QByteArray::number(120 + i % 50) +
             "\t100\t" + QByteArray::number(20 + i % 50) + '\t' + QByteArray::number(2.5 * (20 + i % 50)) + '\t' +
             QByteArray::number(2.5 * (20 + i % 50)) + '\t' + house.toUtf8();
    for (const QString& f : ordered) batch += '\t' + sortKeyCell(values.value(f).toString());
    batch += '\n';
    if (batch.size() > (1 << 20) || i == records) {
      if (PQputCopyData(conn, batch.constData(), int(batch.size())) != 1) qFatal("COPY: %s", PQerrorMessage(conn));
      batch.clear();
    }
  }
  if (PQputCopyEnd(conn, nullptr) != 1) qFatal("COPY: %s", PQerrorMessage(conn));
  r = PQgetResult(conn);
  if (PQresultStatus(r) != PGRES_COMMAND_OK) qFatal("COPY: %s", PQerrorMessage(conn));
  PQclear(r);
  while ((r = PQgetResult(conn))) PQclear(r);
  execOrDie(conn, "COMMIT");
}

// As an office's tables stand once the server's autovacuum has passed: statistics gathered and
// every page marked all-visible, so that a count can read an index alone. One vacuum right after
// the load left four pages in five unmarked here (the count then read the table itself); two
// passes once the fixture is whole mark them all.
void settle(PGconn* conn) {
  for (int pass = 0; pass < 2; ++pass) execOrDie(conn, "VACUUM (ANALYZE)");
}

// The house and its owner (with the head of the household) saved through the registers.
void addOwner(Store& store) {
  const QString house = ownerHouse();
  auto inserted = store.insert("tabfwinfo", {{"房间编号", house}, {"小区名称", "花园小区"}, {"大楼名称", "1号楼"}, {"房间号码", "0101"}});
  if (!inserted) qFatal("%s", qPrintable(inserted.error().message));
  Record owner{{owners::kCode, house},   {owners::kHouse, house},  {owners::kName, "张三"},
               {owners::kEstate, "花园小区"}, {owners::kBuilding, "1号楼"}, {owners::kRoom, "0101"},
               {owners::kOccupancy, owners::kHasMovedIn}};
  auto saved = owners::save(store, owner);
  if (!saved || saved.value().saved != owners::Saved::New) qFatal("the owner was not saved");
}

}  // namespace

QString ownerHouse() { return QStringLiteral("花园小区1号楼0101"); }

QString filesChargesFolder(int records) {
  const QString source = chargesFolder(records);
  const QString folder = QDir::tempPath() + QStringLiteral("/quorvane-bench-server-files-%1").arg(records);
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  for (const QString& name : QDir(source).entryList({QStringLiteral("*.db")}, QDir::Files))
    if (!QFile::copy(source + QLatin1Char('/') + name, folder + QLatin1Char('/') + name)) qFatal("cannot copy %s", qPrintable(name));
  addOwner(*openStore(folder));
  return folder;
}

QString serverChargesFolder(int records) {
  const QString name = QStringLiteral("charges_%1").arg(records);
  const QString connection = BenchServer::shared().freshDatabase(name);
  const QString folder = serverProgramFolder(name, connection) + QStringLiteral("/database");
  auto store = openStore(folder);  // makes the schemas and tables
  PGconn* conn = PQconnectdb(connection.toUtf8().constData());
  if (PQstatus(conn) != CONNECTION_OK) qFatal("%s", PQerrorMessage(conn));
  copyCharges(conn, records);
  addOwner(*store);
  settle(conn);
  PQfinish(conn);
  if (store->count(Select("tabsmoney")).value() != records) qFatal("could not fill %s", qPrintable(name));
  return folder;
}

QString emptyFolder(const QString& name, bool server) {
  if (server) {
    static int made = 0;  // a benchmark repeated asks again: each time a database of its own
    const QString unique = name + QStringLiteral("_%1").arg(++made);
    const QString connection = BenchServer::shared().freshDatabase(unique);
    return serverProgramFolder(unique, connection) + QStringLiteral("/database");
  }
  const QString folder = QDir::tempPath() + QStringLiteral("/quorvane-bench-server-files-") + name;
  QDir(folder).removeRecursively();
  return folder;
}

}  // namespace quorvane::bench
