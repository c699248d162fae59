/*
 * Fills a new or empty folder with a backup of the office's records, either one dump from the
 * server or an online copy of each database file. The file copies are written under .partial names
 * and renamed once both are complete, and a failure goes through one undo step that removes what
 * was written. The daily variant builds on the same routine: it looks for a backup of the same
 * date, takes one if there is none, and then prunes older daily folders.
 */
#include "admin/backup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include "admin/folder_lock.h"
#include "admin/server_dump.h"
#include "data/table_def.h"

namespace quorvane::admin {
namespace {

const QString kDailySuffix = QStringLiteral("-daily");
// Fixed width with the year first, so sorting by name is sorting by time. The pattern in
// pruneDaily() has to follow any change made here.
const QString kStampFormat = QStringLiteral("yyyy-MM-dd_HHmmss");

StoreError failed(const QString& what) { return StoreError{StoreError::Kind::Other, what}; }

// The program's own daily backups beyond the newest seven go; nothing else in the folder is touched.
void pruneDaily(const QString& root) {
  // Anchored at both ends: 2026-12-22_180500-daily matches, while 2026-12-22_180500 or a folder
  // renamed to end in -daily-old does not and is kept.
  static const QRegularExpression daily(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{6}-daily$"));
  QStringList found;
  for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed))
    if (daily.match(name).hasMatch()) found << name;
  // The names run from newest to oldest, so with nine daily folders the indexes 7 and 8, the two
  // oldest, are removed.
  for (qsizetype i = kDailyKept; i < found.size(); ++i) QDir(QDir(root).filePath(found[i])).removeRecursively();
}

}  // namespace

QString backupRoot(const QString& databaseFolder) { return QDir(databaseFolder).filePath(QStringLiteral("backup")); }

QString datedFolder(const QString& databaseFolder, const QDateTime& at, bool daily) {
  return QDir(backupRoot(databaseFolder)).filePath(at.toString(kStampFormat) + (daily ? kDailySuffix : QString()));
}

StoreResult<BackupDone> backUp(const QString& databaseFolder, const QString& target, const safety::OnlineCopyOptions& options) {
  QElapsedTimer timer;
  timer.start();
  QDir dir(target);
  // Noted before mkpath() creates the folder, so that undo removes the whole folder only if this
  // call made it.
  const bool made = !dir.exists();
  if (!made && !dir.isEmpty())
    return failed(QStringLiteral("备份文件夹“%1”不是空的，请指定一个新的或空的文件夹。").arg(QDir::toNativeSeparators(target)));
  if (!QDir().mkpath(target)) return failed(QStringLiteral("无法建立备份文件夹“%1”。").arg(QDir::toNativeSeparators(target)));
  BackupDone result{QDir(target).absolutePath(), {}, 0};
  QStringList written;
  // A folder that was there beforehand stays, and only the files listed in written are deleted
  // from it.
  auto undo = [&](const StoreError& e) -> StoreResult<BackupDone> {
    for (const QString& f : written) QFile::remove(f);
    if (made) QDir(target).removeRecursively();
    return e;
  };
  if (usesServer(databaseFolder)) {
    auto conninfo = serverConnection(databaseFolder);
    if (!conninfo) return undo(conninfo.error());
    auto dumped = dumpServer(conninfo.value(), dir.filePath(QString::fromLatin1(kServerDumpName)));
    if (!dumped) return undo(dumped.error());
    result.server = true;
    result.dumpBytes = dumped.value();
    result.elapsedMs = timer.elapsed();
    return result;
  }
  for (Database db : {Database::Main, Database::Organisation}) {
    const QString name = databaseFileName(db);
    const QString source = QDir(databaseFolder).filePath(name);
    if (!QFile::exists(source)) return undo(failed(QStringLiteral("数据库文件“%1”不存在。").arg(QDir::toNativeSeparators(source))));
    const QString partial = dir.filePath(name + QStringLiteral(".partial"));
    QFile::remove(partial);
    auto copy = safety::copyOnline(source, partial, options);
    if (!copy) return undo(copy.error());
    written << partial;
    result.copies[db == Database::Main ? 0 : 1] = copy.value();
  }
  // Complete copies take their names only now: a folder holding both names holds a whole backup.
  for (const QString& partial : written) {
    const QString final = partial.chopped(int(QStringLiteral(".partial").size()));
    if (!QFile::rename(partial, final)) return undo(failed(QStringLiteral("无法写入备份文件“%1”。").arg(QDir::toNativeSeparators(final))));
    written.replaceInStrings(partial, final);
  }
  // This comes after the renames, so the folder is synced with the files under their final names.
  syncToDisk(target);
  result.elapsedMs = timer.elapsed();
  return result;
}

StoreResult<std::optional<BackupDone>> dailyBackUp(const QString& databaseFolder, const QDateTime& now) {
  const QString root = backupRoot(databaseFolder);
  const QString today = now.toString(QStringLiteral("yyyy-MM-dd_"));
  // A daily folder counts only if it holds quorvane.db or the dump under its final name. One left
  // with nothing but .partial files does not stop a new attempt.
  for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (name.startsWith(today) && name.endsWith(kDailySuffix))
      for (const QString& whole : {QStringLiteral("quorvane.db"), QString::fromLatin1(kServerDumpName)})
        if (QFile::exists(QDir(QDir(root).filePath(name)).filePath(whole))) return std::optional<BackupDone>();
  auto done = backUp(databaseFolder, datedFolder(databaseFolder, now, true));
  if (!done) return done.error();
  // Pruning waits for a successful backup, so repeated failures do not use up the older ones.
  pruneDaily(root);
  return std::optional<BackupDone>(done.value());
}

}  // namespace quorvane::admin
