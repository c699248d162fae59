#include "shell/shutdown_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QtDebug>
#include <cerrno>
#include <cstring>

namespace quorvane {
namespace {

constexpr int kRequests[3] = {SIGTERM, SIGINT, SIGHUP};
// The end the handler writes to; -1 while no handlers are installed.
volatile sig_atomic_t writeEnd = -1;

void onRequestSignal(int signo) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signo);
  // A socket already full holds a request that has not been read yet: a byte that does not
  // fit loses nothing, and the write never blocks (the end is non-blocking).
  [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
  errno = saved;
}

bool prepare(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

}  // namespace

ShutdownSignals::ShutdownSignals(std::function<void()> onRequest, QObject* parent)
    : QObject(parent), onRequest_(std::move(onRequest)) {
  Q_ASSERT(writeEnd < 0);
  if (writeEnd >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends_) != 0 || !prepare(ends_[0]) || !prepare(ends_[1])) {
    qWarning().noquote() << QStringLiteral("无法接管系统的关机信号（%1）：关机时程序将直接结束，未保存的输入会丢失。")
                                .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return;
  }
  notifier_ = new QSocketNotifier(ends_[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &ShutdownSignals::drain);
  writeEnd = ends_[0];

  struct sigaction action = {};
  action.sa_handler = onRequestSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // the program's own reads and writes go on undisturbed
  for (int i = 0; i < 3; ++i) ::sigaction(kRequests[i], &action, &previous_[i]);
  installed_ = true;
}

ShutdownSignals::~ShutdownSignals() {
  if (installed_)
    for (int i = 0; i < 3; ++i) ::sigaction(kRequests[i], &previous_[i], nullptr);
  // The handlers are gone before their socket is.
  if (writeEnd == ends_[0]) writeEnd = -1;
  delete notifier_;
  for (int fd : ends_)
    if (fd >= 0) ::close(fd);
}

void ShutdownSignals::drain() {
  unsigned char bytes[64];
  bool requested = false;
  for (;;) {
    const ssize_t n = ::read(ends_[1], bytes, sizeof bytes);
    if (n > 0) {
      requested = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // empty (EAGAIN) or closed
  }
  if (requested && onRequest_) onRequest_();
}

}  // namespace quorvane
