/*
 * Makes a consistent copy of an SQLite file in use and reads such files without changing them.
 * copyOnline() moves pages in steps through SQLite's backup API, pausing between them, and syncs
 * the target once both connections are closed. integrityProblems() checks the file's header and
 * then queries it through ReadOnlyFile. Both ways get their connections from openFile(), which
 * gives each one a busy timeout and the program's text order.
 */
#include "admin/sqlite_safety.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <unistd.h>

#include "data/sqlite_binding.h"
#include "data/text_order.h"

namespace quorvane::safety {
namespace {

using Handle = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// The message belongs to the connection, so this must run before the handle is closed. `h` is null
// when SQLite could not even allocate a connection.
StoreError failure(int code, sqlite3* h, const QString& file) {
  return StoreError::fromSqlite(code, h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString(), file);
}

// Opens the file without creating it; read-only unless `writable`.
StoreResult<Handle> openFile(const QString& file, bool writable, bool create, int busyTimeoutMs) {
  sqlite3* raw = nullptr;
  const int flags = (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | (create ? SQLITE_OPEN_CREATE : 0);
  const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, flags, nullptr);
  // SQLite usually hands back a handle even when opening fails, so it is owned before `rc` is
  // tested and gets closed either way.
  Handle h(raw, sqlite3_close);
  if (rc != SQLITE_OK) return failure(rc, raw, file);
  sqlite3_busy_timeout(raw, busyTimeoutMs);
  // Indexes and orders of the program's files may use the program's text order.
  registerTextOrder(raw);
  return h;
}

}  // namespace

StoreResult<OnlineCopyReport> copyOnline(const QString& source, const QString& target, const OnlineCopyOptions& options) {
  if (QFile::exists(target))
    return StoreError{StoreError::Kind::Other, QStringLiteral("备份文件“%1”已经存在，没有覆盖。").arg(target)};
  OnlineCopyReport report;
  {
    auto from = openFile(source, false, false, options.busyTimeoutMs);
    if (!from) return from.error();
    auto to = openFile(target, true, true, options.busyTimeoutMs);
    if (!to) return to.error();
    auto removeTarget = [&](const StoreError& e) -> StoreResult<OnlineCopyReport> {
      to = StoreError{};  // closes the target before it is removed
      QFile::remove(target);
      return e;
    };
    sqlite3_exec(to.value().get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_backup* b = sqlite3_backup_init(to.value().get(), "main", from.value().get(), "main");
    if (!b) return removeTarget(failure(sqlite3_errcode(to.value().get()), to.value().get(), target));
    int pages = qMax(1, options.firstStepPages);
    int lastRemaining = -1;
    int rc = SQLITE_OK;
    QElapsedTimer busySince;
    for (;;) {
      QElapsedTimer step;
      step.start();
      rc = sqlite3_backup_step(b, pages);
      report.longestStepMs = qMax(report.longestStepMs, step.elapsed());
      ++report.steps;
      if (rc == SQLITE_DONE) break;
      if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        // A workstation is writing: give it its turn, but not for ever.
        if (!busySince.isValid()) busySince.start();
        // The clock starts only after a step has come back busy, and that step may itself have
        // waited busyTimeoutMs. With the default 5000 ms a lasting lock can hold the copy for
        // about 10 seconds.
        if (busySince.elapsed() > options.busyTimeoutMs) break;
        QThread::msleep(quint64(qMax(1, options.pauseMs)));
        continue;
      }
      if (rc != SQLITE_OK) break;
      // A step that got through ends the busy stretch, so the limit applies to one unbroken wait,
      // not to the whole copy.
      busySince.invalidate();
      const int remaining = sqlite3_backup_remaining(b);
      // More left than before: a write in between began the copy anew. Larger steps make the
      // next round shorter than the pauses writers find between their saves.
      if (lastRemaining >= 0 && remaining > lastRemaining) {
        // With 1000 pages and steps of 256, 744 and then 488 remain; a restart leaves 744 again,
        // more than 488, so the step becomes 512. Beyond 2^29 further doubling could overflow an
        // int, so -1 is used, which SQLite takes as all remaining pages.
        ++report.restarts;
        pages = pages > (1 << 29) ? -1 : pages * 2;
      }
      lastRemaining = remaining;
      QThread::msleep(quint64(qMax(0, options.pauseMs)));
    }
    const int finished = sqlite3_backup_finish(b);
    // Finishing a backup does not report a step that ended busy or locked, so a copy given up for
    // that reason shows only in `rc`, which is tested first.
    if (rc != SQLITE_DONE) return removeTarget(failure(rc, from.value().get(), source));
    if (finished != SQLITE_OK) return removeTarget(failure(finished, to.value().get(), target));
  }
  // Closed: the copy's pages are on disk (synchronous writes), the file is synced once more.
  QFile f(target);
  if (!f.open(QIODevice::ReadWrite) || ::fsync(f.handle()) != 0) {
    f.close();
    QFile::remove(target);
    return StoreError{StoreError::Kind::Other, QStringLiteral("备份文件“%1”无法写到磁盘上。").arg(target)};
  }
  return report;
}

QStringList integrityProblems(const QString& file) {
  if (!QFile::exists(file)) return {QStringLiteral("文件不存在")};
  {
    QFile f(file);
    // The 16 bytes are 15 characters and the closing zero byte of the header. An empty file fails
    // here, though SQLite would open it as an empty database.
    if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3", 16))
      return {QStringLiteral("文件已损坏或不是数据库文件")};
  }
  auto db = ReadOnlyFile::open(file);
  if (!db) return {db.error().message};
  auto rows = db.value()->rows(QStringLiteral("PRAGMA integrity_check"));
  if (!rows) return {rows.error().message};
  QStringList problems;
  for (const QVariantList& row : rows.value()) {
    const QString line = row.value(0).toString();
    if (line != QLatin1String("ok")) problems << line;
  }
  return problems;
}

StoreResult<std::unique_ptr<ReadOnlyFile>> ReadOnlyFile::open(const QString& file) {
  if (!QFile::exists(file)) return StoreError{StoreError::Kind::CannotOpen, QStringLiteral("数据库文件“%1”不存在。").arg(file)};
  auto h = openFile(file, false, false, 5000);
  if (!h) return h.error();
  return std::unique_ptr<ReadOnlyFile>(new ReadOnlyFile(file, h.value().release()));
}

ReadOnlyFile::~ReadOnlyFile() { sqlite3_close(handle_); }

StoreResult<QVector<QVariantList>> ReadOnlyFile::rows(const QString& sql, const QVariantList& binds) const {
  sqlite3_stmt* st = nullptr;
  const QByteArray text = sql.toUtf8();
  int rc = sqlite3_prepare_v2(handle_, text.constData(), int(text.size()), &st, nullptr);
  // Finalizes the statement on every return below; one left open would make sqlite3_close() in the
  // destructor refuse to close.
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(st, sqlite3_finalize);
  if (rc != SQLITE_OK) return failure(rc, handle_, path_);
  for (int i = 0; i < binds.size(); ++i)
    if ((rc = bindValue(st, i + 1, binds[i])) != SQLITE_OK) return failure(rc, handle_, path_);
  QVector<QVariantList> result;
  const int n = sqlite3_column_count(st);
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    QVariantList row;
    row.reserve(n);
    for (int c = 0; c < n; ++c) {
      // The type is asked for each value, since one SQLite column may hold several types. Blobs
      // fall to the default and are read as UTF-8 text.
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: row << QVariant(qint64(sqlite3_column_int64(st, c))); break;
        case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(st, c)); break;
        case SQLITE_NULL: row << QVariant(); break;
        default:
          row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
      }
    }
    result << row;
  }
  // The loop also ends on an error; the rows read so far are then dropped, so a caller never takes
  // a part for the whole.
  if (rc != SQLITE_DONE) return failure(rc, handle_, path_);
  return result;
}

StoreResult<QStringList> ReadOnlyFile::columns(const QString& table) const {
  auto info = rows(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
  if (!info) return info.error();
  QStringList names;
  for (const QVariantList& r : info.value()) names << r.value(0).toString();
  return names;
}

}  // namespace quorvane::safety
