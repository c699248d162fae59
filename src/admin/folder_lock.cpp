#include "admin/folder_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace quorvane {
namespace {

// Open file description locks belong to the open file, not the process, so closing some other
// descriptor of the file never drops them; the older record locks serve where they are missing.
#ifdef F_OFD_SETLK
constexpr int kSetLock = F_OFD_SETLK;
#else
constexpr int kSetLock = F_SETLK;
#endif

}  // namespace

QString FolderLock::fileIn(const QString& databaseFolder) { return QDir(databaseFolder).filePath(QStringLiteral("quorvane.lock")); }

std::unique_ptr<FolderLock> FolderLock::take(const QString& databaseFolder, Mode mode, QString* why) {
  const QString path = fileIn(databaseFolder);
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (why) *why = QStringLiteral("无法建立锁文件“%1”。").arg(QDir::toNativeSeparators(path));
    return nullptr;
  }
  struct flock lock = {};
  lock.l_type = mode == Mode::Shared ? F_RDLCK : F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, kSetLock, &lock) != 0) {
    ::close(fd);
    if (why)
      *why = mode == Mode::Shared ? QStringLiteral("数据库正在恢复，请稍后再试。")
                                  : QStringLiteral("程序正在使用数据库文件夹“%1”（本机或其它工作站），请先在所有工作站上退出程序。")
                                        .arg(QDir::toNativeSeparators(databaseFolder));
    return nullptr;
  }
  return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() { ::close(fd_); }

bool syncToDisk(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool copySynced(const QString& source, const QString& target) {
  if (!QFile::copy(source, target)) return false;
  if (syncToDisk(target)) return true;
  QFile::remove(target);
  return false;
}

}  // namespace quorvane
