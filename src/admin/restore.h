#pragma once
// Restoring a backup folder into a database folder: the copy is tested first (the engine's
// integrity check and every table and field the program needs), the program must not be
// running on the folder (its lock), the files replaced stay beside the new ones
// (quorvane.db.before-restore-<time>), and both databases are replaced together or not at all.
// On a database server a backup is its dump: it is loaded in one transaction while no other
// session is connected, after a dump of what the server held (backup/<time>-before-restore/).
// A backup of the files is never restored onto a server, nor a dump into the files.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "data/store_error.h"

namespace quorvane::admin {

// The problems of a backup folder as a copy of both databases; empty when it may be restored.
QStringList copyProblems(const QString& backupFolder);

struct RestoreOptions {
  QDateTime now = QDateTime::currentDateTime();  // names the files kept
  // For tests: called before each step of the replacement ("copy", "rename-first",
  // "rename-second"); returning false makes that step fail as a full disk would.
  std::function<bool(const QString& step)> allowStep;
};

struct RestoreDone {
  QStringList kept;  // the files replaced, under their new names (on a server: the dump of before)
};

StoreResult<RestoreDone> restore(const QString& backupFolder, const QString& databaseFolder, const RestoreOptions& options = {});

}  // namespace quorvane::admin
