/*
 * Puts a tested backup in place of the office's databases, by one of two paths chosen from the
 * backup's content and the folder's server.ini. On a server, the present records are dumped first
 * and the backup's dump is then loaded in one transaction. For files, the copies are tested, the
 * folder is locked, and the work goes through copying, keeping the old files and renaming. The
 * list of Replaced records what has been done to each database, and the clean-up on failure undoes
 * just that.
 */
#include "admin/restore.h"

#include <stdio.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "admin/backup.h"
#include "admin/folder_lock.h"
#include "admin/server_dump.h"
#include "admin/sqlite_safety.h"
#include "data/table_def.h"

namespace quorvane::admin {
namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Uses the system's rename because it replaces an existing target in one step, where QFile::rename
// refuses one. Both names must lie on the same file system.
bool renameOver(const QString& from, const QString& to) {
  return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The file replaced stays under a second name: a hard link where the file system has them (no
// copying), otherwise a copy.
bool keep(const QString& file, const QString& kept) {
  // After a link both names lead to the same content, so renaming a new file over the first name
  // later leaves the old content under the second.
  if (::link(QFile::encodeName(file).constData(), QFile::encodeName(kept).constData()) == 0) return true;
  return copySynced(file, kept);
}

StoreError failed(const QString& what) { return StoreError{StoreError::Kind::Other, what}; }

// One database of the folder in the course of a restore.
struct Replaced {
  QString current, incoming, kept;
  // Each flag is set only after its step has succeeded, since giveUp reads them to decide what to
  // undo.
  bool hadCurrent = false, madeKept = false, keptJournal = false;
  // SQLite looks for a rollback journal under exactly this name beside its database, so a journal
  // has to be renamed along with the file it belongs to.
  QString journal() const { return current + QStringLiteral("-journal"); }
  QString keptJournalName() const { return kept + QStringLiteral("-journal"); }
};

// The presence of this file alone marks a backup as one of a server.
QString dumpIn(const QString& backupFolder) { return QDir(backupFolder).filePath(QString::fromLatin1(kServerDumpName)); }

// The server's records replaced by the dump's, what it held kept as a dump of its own first.
StoreResult<RestoreDone> restoreOnServer(const QString& backupFolder, const QString& databaseFolder, const RestoreOptions& options) {
  const QString dump = dumpIn(backupFolder);
  // The dump is tested before the server is contacted, so a bad backup costs nothing but this
  // message.
  if (const QStringList problems = dumpProblems(dump); !problems.isEmpty())
    return failed(QStringLiteral("备份“%1”不能恢复，数据库没有改变：\n%2").arg(native(backupFolder), problems.join(QLatin1Char('\n'))));
  auto conninfo = serverConnection(databaseFolder);
  if (!conninfo) return failed(conninfo.error().message + QStringLiteral("数据库没有改变。"));
  auto others = otherSessions(conninfo.value());
  if (!others) return failed(others.error().message + QStringLiteral("数据库没有改变。"));
  if (others.value() > 0)
    return failed(QStringLiteral("服务器上的数据库还有%1个其它连接（工作站上的程序等），请在所有工作站退出程序后再恢复。数据库没有改变。")
                      .arg(others.value()));
  // A folder of its own even when two restores fall in one second.
  QString before = QDir(backupRoot(databaseFolder)).filePath(options.now.toString(QStringLiteral("yyyy-MM-dd_HHmmss")) +
                                                             QStringLiteral("-before-restore"));
  for (int n = 2; QFileInfo::exists(before); ++n) before = before.section(QLatin1Char('~'), 0, 0) + QStringLiteral("~%1").arg(n);
  // The safety dump must succeed before restoreServer runs, as the restore drops the tables it
  // replaces.
  auto kept = backUp(databaseFolder, before);
  if (!kept) return failed(QStringLiteral("恢复前无法先备份服务器上现有的数据：%1数据库没有改变。").arg(kept.error().message));
  if (StoreStatus s = restoreServer(conninfo.value(), dump); !s)
    return failed(s.error().message + QStringLiteral("\n恢复在一个事务中进行，服务器上的数据库没有改变。"));
  RestoreDone result;
  result.kept << QDir(before).filePath(QString::fromLatin1(kServerDumpName));
  return result;
}

}  // namespace

// Tests both databases and gathers the problems instead of stopping at the first, so one run shows
// what is wrong with each file. A file that is absent, damaged or cannot be opened is passed over
// before its tables are looked at.
QStringList copyProblems(const QString& backupFolder) {
  QStringList problems;
  for (Database db : {Database::Main, Database::Organisation}) {
    const QString name = databaseFileName(db);
    const QString file = QDir(backupFolder).filePath(name);
    if (!QFile::exists(file)) {
      problems << QStringLiteral("备份中没有数据库文件“%1”。").arg(name);
      continue;
    }
    const QStringList damaged = safety::integrityProblems(file);
    if (!damaged.isEmpty()) {
      // At most five findings are quoted; a badly damaged file can yield a long list.
      problems << QStringLiteral("备份文件“%1”已损坏：%2").arg(name, damaged.mid(0, 5).join(QStringLiteral("；")));
      continue;
    }
    auto opened = safety::ReadOnlyFile::open(file);
    if (!opened) {
      problems << opened.error().message;
      continue;
    }
    for (const TableDef& t : allTables()) {
      if (t.database != db) continue;
      auto columns = opened.value()->columns(t.name);
      if (!columns) {
        problems << columns.error().message;
        break;
      }
      // An empty column list is taken to mean that the table does not exist.
      if (columns.value().isEmpty()) {
        problems << QStringLiteral("备份文件“%1”中缺少数据表“%2”。").arg(name, t.name);
        continue;
      }
      // Only absent fields count; additional columns in the backup are not reported.
      for (const FieldDef& f : t.fields)
        if (!columns.value().contains(f.name)) problems << QStringLiteral("备份文件“%1”的数据表“%2”缺少字段“%3”。").arg(name, t.name, f.name);
    }
  }
  return problems;
}

// Backup and folder must be of the same kind: both server goes to restoreOnServer, both files
// continues below, and the two mixed cases are refused with instructions. Nothing in the database
// folder is written before the backup has passed copyProblems and the exclusive lock is held.
StoreResult<RestoreDone> restore(const QString& backupFolder, const QString& databaseFolder, const RestoreOptions& options) {
  // Without an allowStep function each step may go ahead.
  const auto allowed = [&](const QString& step) { return !options.allowStep || options.allowStep(step); };
  const bool serverBackup = QFile::exists(dumpIn(backupFolder));
  if (serverBackup && usesServer(databaseFolder)) return restoreOnServer(backupFolder, databaseFolder, options);
  if (serverBackup)
    return failed(QStringLiteral("“%1”是服务器数据库的备份，不能恢复成数据库文件，数据库没有改变。"
                                 "请由数据库管理员把它恢复到一个新的空数据库中：\n  %2\n"
                                 "然后在 database/server.ini 中写明这个数据库。")
                      .arg(native(backupFolder), restoreCommand(dumpIn(backupFolder))));
  if (usesServer(databaseFolder))
    return failed(QStringLiteral("数据库文件夹“%1”使用服务器上的数据库，“%2”是数据库文件的备份，不能恢复到服务器上，数据库没有改变。"
                                 "要把这些记录放到服务器上：把备份中的两个文件放进一个新的数据库文件夹，"
                                 "在其中写好 server.ini，指向一个空数据库，再运行 quorvane-admin copy-to-server。")
                      .arg(native(databaseFolder), native(backupFolder)));
  if (const QStringList problems = copyProblems(backupFolder); !problems.isEmpty())
    return failed(QStringLiteral("备份“%1”不能恢复，数据库没有改变：\n%2").arg(native(backupFolder), problems.join(QLatin1Char('\n'))));
  QString why;
  // Not used again by name, but it must live until the function returns: its destructor closes the
  // lock file and so lets programs in again.
  const auto lock = FolderLock::take(databaseFolder, FolderLock::Mode::Exclusive, &why);
  if (!lock) return failed(why + QStringLiteral("数据库没有改变。"));

  // Exact to the second. A repeat within the same second finds the kept name taken and is refused
  // in step 2.
  const QString stamp = options.now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QVector<Replaced> files;
  for (Database db : {Database::Main, Database::Organisation}) {
    const QString name = databaseFileName(db);
    Replaced r;
    r.current = QDir(databaseFolder).filePath(name);
    // Placed in the database folder itself so that step 3 is a rename within one file system and
    // needs no further disk space for the data.
    r.incoming = r.current + QStringLiteral(".restoring");
    r.kept = r.current + QStringLiteral(".before-restore-") + stamp;
    r.hadCurrent = QFile::exists(r.current);
    files << r;
  }
  // Everything written so far goes; the databases themselves are as they were.
  const auto giveUp = [&](const QString& what) -> StoreResult<RestoreDone> {
    // The kept name is removed only while the database still exists under its own name, so the
    // last copy of the old records is not deleted here. Files whose flags are unset were not
    // touched, and only their incoming copy goes.
    for (Replaced& r : files) {
      QFile::remove(r.incoming);
      if (r.keptJournal) renameOver(r.keptJournalName(), r.journal());
      if (r.madeKept && QFile::exists(r.current)) QFile::remove(r.kept);
    }
    return failed(what + QStringLiteral("数据库没有改变。"));
  };

  // 1. Both copies beside the databases, on disk, before anything is replaced.
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString source = QDir(backupFolder).filePath(QFileInfo(files[i].current).fileName());
    // A copy left by an interrupted restore would make copySynced fail, since QFile::copy does not
    // overwrite.
    QFile::remove(files[i].incoming);
    if (!allowed(QStringLiteral("copy")) || !copySynced(source, files[i].incoming))
      return giveUp(QStringLiteral("无法在数据库文件夹“%1”中写入恢复的文件（磁盘已满或不能写入）。").arg(native(databaseFolder)));
  }
  // 2. The files replaced are kept, each with its journal when a write had been cut short.
  for (Replaced& r : files) {
    // A folder without this database has nothing to keep, and its file is simply created in step
    // 3.
    if (!r.hadCurrent) continue;
    // The name is checked before madeKept is set, so giveUp cannot delete a file that an earlier
    // restore had kept.
    if (QFile::exists(r.kept) || !keep(r.current, r.kept))
      return giveUp(QStringLiteral("无法保留原有的数据库文件“%1”。").arg(native(r.current)));
    r.madeKept = true;
    // The old journal has to leave before the new file arrives: SQLite would otherwise take it for
    // the new database's own and roll old pages back into it.
    if (QFile::exists(r.journal())) {
      if (!renameOver(r.journal(), r.keptJournalName()))
        return giveUp(QStringLiteral("无法保留日志文件“%1”。").arg(native(r.journal())));
      r.keptJournal = true;
    }
  }
  // 3. Both replaced, or the first put back.
  if (!allowed(QStringLiteral("rename-first")) || !renameOver(files[0].incoming, files[0].current))
    return giveUp(QStringLiteral("无法替换数据库文件“%1”。").arg(native(files[0].current)));
  // The first database is already the new one here, so a failure must bring the old one back
  // before giveUp runs; otherwise the two files would come from different times.
  if (!allowed(QStringLiteral("rename-second")) || !renameOver(files[1].incoming, files[1].current)) {
    // With no earlier file, going back means deleting the one just put in place.
    const bool back = files[0].hadCurrent ? renameOver(files[0].kept, files[0].current) : QFile::remove(files[0].current);
    // The kept name has either been renamed back or, if that failed, holds the only old copy; in
    // neither case may it be removed.
    files[0].madeKept = false;
    if (!back)
      return failed(QStringLiteral("恢复中断，且无法放回原有的数据库文件。请把“%1”改名为“%2”。")
                        .arg(native(files[0].kept), native(files[0].current)));
    // What remains for giveUp is the second file's copies and the journals of both, which return
    // beside their restored databases.
    return giveUp(QStringLiteral("无法替换数据库文件“%1”，已放回原有的“%2”。").arg(native(files[1].current), native(files[0].current)));
  }
  // Makes the renames themselves last through a power cut. The result is ignored because both
  // databases are already replaced.
  syncToDisk(databaseFolder);
  RestoreDone result;
  // Stays empty when the folder held no databases before.
  for (const Replaced& r : files)
    if (r.hadCurrent) result.kept << r.kept;
  return result;
}

}  // namespace quorvane::admin
