#pragma once
// Backups of an office's two databases: a folder holding a consistent copy of each, taken while
// workstations keep working. The administrator's own backups go where asked (by default a new
// folder database/backup/<date-time>/); the program makes one a day at its first orderly
// shutdown of the day (a "-daily" folder) and keeps the seven newest of those. Backups the
// administrator took are never removed by the program. When server.ini puts the records on a
// database server, a backup folder holds the server's dump (quorvane.dump) in place of the files.
#include <QDateTime>
#include <QString>
#include <optional>

#include "admin/sqlite_safety.h"
#include "data/store_error.h"

namespace quorvane::admin {

inline constexpr int kDailyKept = 7;

struct BackupDone {
  QString folder;                       // where the copies are
  safety::OnlineCopyReport copies[2];   // quorvane.db, roommanage.db
  bool server = false;                  // the folder holds the server's dump instead
  qint64 dumpBytes = 0;
  qint64 elapsedMs = 0;
};

// database/backup
QString backupRoot(const QString& databaseFolder);
// database/backup/2026-12-22_180500 (with "-daily" for the program's own)
QString datedFolder(const QString& databaseFolder, const QDateTime& at, bool daily = false);

// Copies both databases of the folder (or dumps the server it names) into `target`, a folder
// that is new or empty; the copies appear under their own names only once complete, and a
// failure leaves no partial copy.
StoreResult<BackupDone> backUp(const QString& databaseFolder, const QString& target,
                               const safety::OnlineCopyOptions& options = {});

// The day's backup at shutdown: when no "-daily" backup of this date exists yet, takes one and
// keeps the seven newest; nullopt when the day has its backup already.
StoreResult<std::optional<BackupDone>> dailyBackUp(const QString& databaseFolder, const QDateTime& now);

}  // namespace quorvane::admin
