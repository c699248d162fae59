#pragma once
// A second process for the admin tests: this test program started again with a role, as a
// workstation beside the one under test. "writer" keeps saving water charges of one house and
// prints "saved <count> <longest wait ms>" after each; "lock" holds the database folder's lock
// as the running program does and prints "locked". Both run until stopped.
#include <QProcess>
#include <QString>
#include <memory>

namespace quorvane::test {

class SecondProcess {
 public:
  SecondProcess(const QString& role, const QString& databaseFolder, const QString& house = {});
  ~SecondProcess();
  // Waits for the next line of output; empty on timeout or end.
  QString nextLine(int timeoutMs = 10000);
  // The last line written so far (waiting for at least one).
  QString latestLine();

 private:
  std::unique_ptr<QProcess> process_;
  QString last_;
};

}  // namespace quorvane::test
