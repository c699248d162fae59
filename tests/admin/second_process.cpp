/*
 * Gives the backup and restore tests a real second process by starting the test executable again
 * with a role in its environment. The child finds the role during static initialisation and either
 * records water charges in a loop or holds the shared folder lock; without a role, startup goes on
 * to the tests. It reports by lines on standard output, which the parent reads one by one or skips
 * through to the newest. A role that succeeds does not end by itself, so the parent's destructor
 * kills it.
 */
#include "second_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "admin/folder_lock.h"
#include "data/store.h"
#include "registers/charges.h"

namespace quorvane::test {
namespace {

// Returns only on failure: 3 when the store does not open, 4 when a save fails.
int runWriter(const QString& folder, const QString& house) {
  auto store = Store::open(folder, Store::Options{5000});
  if (!store) return 3;
  qint64 longest = 0;
  for (int n = 1;; ++n) {
    QElapsedTimer t;
    t.start();
    auto saved = charges::record(*store.value(), charges::Kind::Water,
                                 {{charges::kHouse, house}, {charges::kOwnerName, QStringLiteral("测试")}, {charges::kReading, double(n)}});
    if (!saved) {
      std::printf("failed %s\n", qUtf8Printable(saved.error().message));
      std::fflush(stdout);
      return 4;
    }
    longest = qMax(longest, t.elapsed());
    std::printf("saved %d %lld\n", n, static_cast<long long>(longest));
    // Output to a pipe is buffered in blocks, so without the flush the parent would wait for lines
    // already printed.
    std::fflush(stdout);
    QThread::msleep(2);
  }
}

int runLock(const QString& folder) {
  auto lock = FolderLock::take(folder, FolderLock::Mode::Shared);
  if (!lock) return 3;
  std::printf("locked\n");
  std::fflush(stdout);
  for (;;) QThread::sleep(1);
}

// Runs before the tests when the program is started with a role, and never returns then.
const bool kRoleRun = [] {
  const QString role = qEnvironmentVariable("QUORVANE_ADMIN_ROLE");
  if (role.isEmpty()) return false;
  static int argc = 1;
  static char name[] = "second";
  static char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  const QString folder = qEnvironmentVariable("QUORVANE_ADMIN_DB");
  // _Exit ends the process here with the role's return value, before the tests can start. A role
  // other than writer gets the lock.
  std::_Exit(role == QLatin1String("writer") ? runWriter(folder, qEnvironmentVariable("QUORVANE_ADMIN_HOUSE")) : runLock(folder));
}();

}  // namespace

SecondProcess::SecondProcess(const QString& role, const QString& databaseFolder, const QString& house)
    : process_(std::make_unique<QProcess>()) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QUORVANE_ADMIN_ROLE"), role);
  env.insert(QStringLiteral("QUORVANE_ADMIN_DB"), databaseFolder);
  env.insert(QStringLiteral("QUORVANE_ADMIN_HOUSE"), house);
  process_->setProcessEnvironment(env);
  process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_->start(QCoreApplication::applicationFilePath(), {});
  process_->waitForStarted();
}

SecondProcess::~SecondProcess() {
  process_->kill();
  process_->waitForFinished();
}

// Gives an empty string on timeout or once the process has ended with no full line left; last_
// then keeps its earlier value.
QString SecondProcess::nextLine(int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (!process_->canReadLine()) {
    if (t.elapsed() > timeoutMs || process_->state() == QProcess::NotRunning) return {};
    process_->waitForReadyRead(50);
  }
  return last_ = QString::fromUtf8(process_->readLine()).trimmed();
}

QString SecondProcess::latestLine() {
  if (last_.isEmpty()) nextLine();
  process_->waitForReadyRead(0);
  while (process_->canReadLine()) last_ = QString::fromUtf8(process_->readLine()).trimmed();
  return last_;
}

}  // namespace quorvane::test
