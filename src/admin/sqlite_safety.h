#pragma once
// What only the SQLite files do for an office's safety: a consistent copy of a database that
// workstations keep writing to (the online backup), the engine's own integrity check, and a
// read-only look into a file (for the check and for restore's test of a copy). A database
// server brings its own counterparts of these; everything above this file is engine-neutral.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>

#include "data/store_error.h"

struct sqlite3;

namespace quorvane::safety {

struct OnlineCopyOptions {
  // Pages copied per step at first. A step holds the database's read lock; between steps a
  // workstation's write goes ahead. When writes keep restarting the copy, the steps grow
  // (doubling) until one step takes the rest, so a copy always ends.
  int firstStepPages = 256;
  int pauseMs = 5;           // between steps: a waiting write takes its turn here
  int busyTimeoutMs = 5000;  // how long a step waits for a workstation's write to end
};

struct OnlineCopyReport {
  int steps = 0;
  int restarts = 0;          // times a write in between made the copy begin again
  qint64 longestStepMs = 0;  // the longest time a step held the read lock
};

// Copies the database file `source` into the new file `target` (which must not exist) while
// other connections keep writing; the copy is the database as one committed moment left it,
// synced to disk before returning. A failure removes the partial target.
StoreResult<OnlineCopyReport> copyOnline(const QString& source, const QString& target, const OnlineCopyOptions& options = {});

// The engine's own integrity check of the file, opened read-only: empty when the file is
// sound, otherwise the problems in the engine's words (a file that is no database included).
QStringList integrityProblems(const QString& file);

// A database file opened read-only: nothing read through it can change the file.
class ReadOnlyFile {
 public:
  static StoreResult<std::unique_ptr<ReadOnlyFile>> open(const QString& file);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // The rows of one statement with bound values; each column as integer, real, text or null.
  StoreResult<QVector<QVariantList>> rows(const QString& sql, const QVariantList& binds = {}) const;
  // The columns of the table in stored order; empty when the file has no such table.
  StoreResult<QStringList> columns(const QString& table) const;
  const QString& path() const { return path_; }

 private:
  ReadOnlyFile(QString path, sqlite3* handle) : path_(std::move(path)), handle_(handle) {}
  QString path_;
  sqlite3* handle_;
};

}  // namespace quorvane::safety
