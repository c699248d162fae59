/*
 * Moves an office from its database files to an empty database on the server, in one transaction.
 * The folder is locked, the server's tables are created by opening the store there, and they are
 * refused if they hold more than a new database's start rows. Each table is then streamed from the
 * files page by page while a digest of its content is built. Before the commit the tables are read
 * back from the server and compared with those digests, so a difference undoes the whole copy. The
 * lists of digests run parallel to allTables() and are matched by index.
 */
#include "admin/copy_to_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <limits>
#include <vector>

#include "admin/folder_lock.h"
#include "admin/server_session.h"
#include "admin/table_digest.h"
#include "data/postgres/pg_bulk.h"
#include "data/postgres/pg_schema.h"
#include "data/postgres/server_ini.h"
#include "data/store.h"
#include "data/text_order.h"

namespace quorvane::admin {
namespace {

// The copy loop also compares against this number to tell whether another page may follow.
constexpr int kPage = 5000;  // records read from the files per statement
const QString kUnchanged = QStringLiteral("服务器上的数据库没有改变。");

StoreError failed(const QString& what) { return StoreError{StoreError::Kind::Other, what}; }
QString native(const QString& path) { return QDir::toNativeSeparators(QDir(path).absolutePath()); }

// The connection string of the folder's server.ini; a folder without one is told what to write.
StoreResult<QString> serverConnection(const QString& databaseFolder) {
  const QString path = postgres::serverIniPath(databaseFolder);
  if (!QFileInfo::exists(path))
    return failed(QStringLiteral("数据库文件夹“%1”中没有 server.ini，不知道要复制到哪一台数据库服务器。"
                                 "请先在其中写好 server.ini，指明要复制到的服务器，例如：\n"
                                 "[server]\nconnection=host=db.office port=5432 dbname=quorvane user=quorvane\n"
                                 "（密码不写在程序文件夹里，写在 ~/.pgpass 中。）")
                      .arg(native(databaseFolder)));
  return postgres::readServerIni(path);
}

// The row key comes first and the fields follow in table order. appendLine() writes in this order
// and serverDigest() reads by it, so the three must change together.
QString columnList(const TableDef& t) {
  QStringList columns{quoteName(QStringLiteral("rowid"))};
  for (const FieldDef& f : t.fields) columns << quoteName(f.name);
  return columns.join(QStringLiteral(", "));
}

// One record as a COPY line: its row key, its fields in canonical text, the sort keys of the
// fields in text order.
void appendLine(QByteArray& out, qint64 rowKey, const CanonicalRow& values, const QStringList& ordered, const Record& r) {
  out += QByteArray::number(rowKey);
  for (const std::optional<QByteArray>& v : values) {
    out += '\t';
    // A null is written as \N without escaping, which keeps it distinct from an empty text.
    if (v) postgres::appendCopyEscaped(out, *v);
    else out += "\\N";
  }
  // The literal puts two backslashes and an x into the line; COPY reads the pair as one, leaving
  // the server's hex form for bytes. A key of the bytes 41 42 is sent as \\x4142 and arrives as
  // \x4142.
  for (const QString& f : ordered) out += "\t\\\\x" + sortKey(r.value(f).toString()).toHex();
  out += '\n';
}

// The table's content as the server holds it inside the copy's transaction.
StoreResult<TableDigest> serverDigest(ServerSession& server, const TableDef& t, bool withRowKeys) {
  // Two digests are comparable only when built with the same setting: without row keys against the
  // start rows, with them against the copied records.
  TableDigest digest(withRowKeys);
  CanonicalRow values(t.fields.size());
  StoreStatus read = server.readRows(
      QStringLiteral("SELECT %1 FROM %2 ORDER BY \"rowid\"").arg(columnList(t), postgres::qualifiedName(t)),
      [&](const char* const* columns) {
        // Column 0 is the row key, so field i is in column i + 1. The server's text is turned back
        // into a value and then into canonical form, so that both sides are digested in the same
        // notation.
        for (int i = 0; i < t.fields.size(); ++i) values[i] = canonicalValue(t.fields[i], fromServerText(t.fields[i], columns[i + 1]));
        digest.add(QByteArray(columns[0]).toLongLong(), values);
      });
  if (!read) return read.error();
  return digest;
}

// What a new database holds: the start rows the store puts into a table it creates, read from a
// new pair of files (fields only; row keys may differ).
StoreResult<std::vector<TableDigest>> startContent() {
  // Declared before the store, so it is destroyed after it: the store has closed its files by the
  // time the folder is deleted.
  QTemporaryDir dir;
  auto fresh = Store::openFiles(dir.path());
  if (!fresh) return fresh.error();
  std::vector<TableDigest> digests;
  for (const TableDef& t : allTables()) {
    auto rows = fresh.value()->select(Select(t).orderByRowKey());
    if (!rows) return rows.error();
    digests.emplace_back(false);
    for (const Record& r : rows.value()) digests.back().add(0, canonicalRow(t, r));
  }
  return digests;
}

// Works inside a transaction the caller has opened: refuseRecords() first, then table() once for
// each table, then differences(). It borrows the store and the session, and neither commits nor
// rolls back.
class Copy {
 public:
  Copy(const Store& files, ServerSession& server) : files_(files), server_(server) {}

  // Refuses a table that holds more than a new database's start rows.
  StoreStatus refuseRecords(const std::vector<TableDigest>& start) {
    for (int i = 0; i < allTables().size(); ++i) {
      const TableDef& t = allTables()[i];
      auto n = server_.number(QStringLiteral("SELECT count(*) FROM %1").arg(postgres::qualifiedName(t)));
      if (!n) return n.error();
      if (n.value() == 0) continue;
      // The count decides most cases before any content is read. If a new table starts with 3
      // rows, then 0 rows or the same 3 are accepted, while 4 rows, or 3 with one edited, are
      // refused.
      if (n.value() == start[i].rows()) {
        auto held = serverDigest(server_, t, false);
        if (!held) return held.error();
        if (held.value() == start[i]) continue;
      }
      return failed(QStringLiteral("服务器上的数据表“%1”中已有记录，只能复制到空的数据库。").arg(t.name) + kUnchanged);
    }
    return done();
  }

  // Replaces the table's start rows with the file's records under their row keys, so the
  // stored order stays; the next row key the server gives follows the largest copied.
  StoreResult<TableDigest> table(const TableDef& t) {
    const QString name = postgres::qualifiedName(t);
    // The server's own start rows go first; otherwise they would stand beside the file's records
    // or clash with their row keys.
    if (StoreStatus s = server_.run(QStringLiteral("DELETE FROM ") + name); !s) return s.error();
    const QStringList ordered = postgres::orderedTextFields(t);
    QStringList keyColumns;
    for (const QString& f : ordered) keyColumns << quoteName(postgres::sortKeyColumn(f));
    // The sort key columns follow the fields in the order of the same list that is handed to
    // appendLine().
    const QString copySql = QStringLiteral("COPY %1 (%2) FROM STDIN")
                                .arg(name, (QStringList{columnList(t)} + keyColumns).join(QStringLiteral(", ")));
    TableDigest digest(true);
    // Starting from the smallest possible number lets the first page include row keys of zero or
    // below.
    qint64 last = std::numeric_limits<qint64>::min();
    StoreStatus copied = server_.copyIn(copySql, [&](QByteArray& lines) -> StoreResult<bool> {
      auto page = files_.select(Select(t).orderByRowKey().after(last).limit(kPage));
      if (!page) return page.error();
      for (const Record& r : page.value()) {
        const CanonicalRow values = canonicalRow(t, r);
        last = r.value(kRowKey).toLongLong();
        appendLine(lines, last, values, ordered, r);
        // The digest is built from the same canonical values that are sent, so the later
        // comparison covers the transfer and the storing on the server.
        digest.add(last, values);
      }
      // True asks for another page. 12000 records go as 5000, 5000 and 2000, and the short page
      // ends the copy; exactly 5000 records cost one more, empty read.
      return page.value().size() == kPage;
    });
    if (!copied) return failed(QStringLiteral("复制数据表“%1”失败：%2").arg(t.name, copied.error().message));
    // Rows copied with explicit row keys do not advance the server's counter. With 42 as the
    // largest key it is restarted at 43, so the next new record does not collide. For an empty
    // table last still holds its starting value and must not be used.
    if (digest.rows() > 0) {
      const QString restart = QStringLiteral("ALTER TABLE %1 ALTER COLUMN \"rowid\" RESTART WITH %2").arg(name).arg(last + 1);
      if (StoreStatus s = server_.run(restart); !s) return s.error();
    }
    return digest;
  }

  // Each table read back from the server against what was copied: the differences found.
  StoreResult<QStringList> differences(const std::vector<TableDigest>& copied) {
    // The read-back runs in the same transaction, so it sees the uncommitted rows. Differing
    // counts are reported in place of the checksum message, as the checksums would differ anyway.
    QStringList found;
    for (int i = 0; i < allTables().size(); ++i) {
      const TableDef& t = allTables()[i];
      auto back = serverDigest(server_, t, true);
      if (!back) return back.error();
      if (back.value().rows() != copied[i].rows())
        found << QStringLiteral("数据表“%1”：数据库文件中%2条记录，服务器上%3条。").arg(t.name).arg(copied[i].rows()).arg(back.value().rows());
      else if (!(back.value() == copied[i]))
        found << QStringLiteral("数据表“%1”：%2条记录，但内容的校验和不同。").arg(t.name).arg(copied[i].rows());
    }
    return found;
  }

 private:
  const Store& files_;
  ServerSession& server_;
};

// This mode lets other sessions go on reading the tables but not write to them. The lock lasts
// until the transaction ends.
QString lockEveryTable() {
  QStringList names;
  for (const TableDef& t : allTables()) names << postgres::qualifiedName(t);
  return QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(names.join(QStringLiteral(", ")));
}

}  // namespace

StoreResult<ServerCopy> copyToServer(const QString& databaseFolder) {
  QElapsedTimer timer;
  timer.start();
  // Tested before the store is opened, because openFiles() creates a new pair of files in an empty
  // folder, as startContent() relies on.
  if (!QFileInfo::exists(QDir(databaseFolder).filePath(databaseFileName(Database::Main))))
    return failed(QStringLiteral("数据库文件夹“%1”中没有数据库文件，没有可以复制的数据。").arg(native(databaseFolder)));
  auto conninfo = serverConnection(databaseFolder);
  if (!conninfo) return conninfo.error();
  QString why;
  // Held until the function returns, past the commit. The store is declared later and is therefore
  // closed before the lock is released.
  const auto lock = FolderLock::take(databaseFolder, FolderLock::Mode::Exclusive, &why);
  if (!lock) return failed(why + kUnchanged);

  auto files = Store::openFiles(databaseFolder, Store::Options());
  if (!files) return files.error();
  ServerCopy result;
  {
    // The store opened on the server creates its schemas and tables, as at the program's first
    // start there.
    auto target = Store::open(databaseFolder);
    if (!target) return target.error();
    // Kept for the message to the administrator. The store opened on the server closes at the end
    // of this block, before the tables are locked below.
    result.target = target.value()->filePath(Database::Main);
  }
  auto start = startContent();
  if (!start) return start.error();
  auto connected = ServerSession::connect(conninfo.value());
  if (!connected) return connected.error();
  ServerSession& server = *connected.value();

  // A number without a unit is milliseconds for lock_timeout, so a table in use elsewhere ends the
  // copy with an error instead of a wait without limit. The fixed DateStyle makes dates arrive as
  // year-month-day, whatever the server's default is.
  if (StoreStatus s = server.run(QStringLiteral("BEGIN; SET LOCAL lock_timeout = %1; SET LOCAL DateStyle = 'ISO, YMD'; %2")
                                     .arg(Store::Options().busyTimeoutMs)
                                     .arg(lockEveryTable()));
      !s)
    return failed(s.error().message + QLatin1Char('\n') + kUnchanged);
  Copy copy(*files.value(), server);
  // The error returns from here on send no ROLLBACK: the server discards an uncommitted
  // transaction when its connection ends.
  if (StoreStatus s = copy.refuseRecords(start.value()); !s) return s.error();

  std::vector<TableDigest> copied;
  for (const TableDef& t : allTables()) {
    auto digest = copy.table(t);
    if (!digest) return failed(digest.error().message + QLatin1Char('\n') + kUnchanged);
    copied.push_back(std::move(digest).value());
  }
  auto differences = copy.differences(copied);
  if (!differences) return failed(differences.error().message + QLatin1Char('\n') + kUnchanged);
  for (int i = 0; i < allTables().size(); ++i) result.tables << TableCopied{allTables()[i].name, copied[i].rows()};
  if (!differences.value().isEmpty())
    return failed(QStringLiteral("复制后的检查发现不一致，复制已撤销：\n") + differences.value().join(QLatin1Char('\n')) +
                  QLatin1Char('\n') + kUnchanged);
  if (StoreStatus s = server.run(QStringLiteral("COMMIT")); !s) {
    // If the connection is still up, the server answered and the commit was refused. If it is
    // gone, the commit may have gone through before the answer was lost, so the message asks for a
    // second run, in which refuseRecords() shows whether the records are there.
    if (server.connected()) return failed(s.error().message + QLatin1Char('\n') + kUnchanged);
    return failed(s.error().message + QStringLiteral("\n与服务器的连接在提交时断开，无法确定复制是否已完成。请先运行一次 copy-to-server："
                                                     "若它说服务器上已有记录，复制已完成。"));
  }
  result.elapsedMs = timer.elapsed();
  return result;
}

}  // namespace quorvane::admin
