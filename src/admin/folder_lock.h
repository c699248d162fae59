#pragma once
// The database folder's lock file (database/quorvane.lock): the running program holds it shared
// for its whole run, so several workstations run side by side; restoring a backup takes it
// exclusively, so no program runs on a database while it is replaced. Advisory file locks (open
// file description locks where the system has them, otherwise POSIX record locks) reach other
// workstations as far as the network file system passes them on.
#include <QString>
#include <memory>

namespace quorvane {

class FolderLock {
 public:
  enum class Mode { Shared, Exclusive };
  // The lock on the database folder, or null when another process holds it in a way that
  // excludes this one (or the lock file cannot be made); `why` then tells which.
  static std::unique_ptr<FolderLock> take(const QString& databaseFolder, Mode mode, QString* why = nullptr);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  static QString fileIn(const QString& databaseFolder);

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

// Forces the file's (or folder's) content onto the disk; false when the system refuses.
bool syncToDisk(const QString& path);
// Copies the file into the new file `target` and syncs it; false (and no target) on failure.
bool copySynced(const QString& source, const QString& target);

}  // namespace quorvane
