#pragma once
// The operating system's requests to end the program: SIGTERM (the system or the desktop
// session shutting down), SIGINT (Ctrl+C in a terminal) and SIGHUP (the session gone). Each one
// runs the program's own shutdown inside the event loop, as closing the main window does, so
// typed values are saved and nothing is left half-written. The signal handler only writes one
// byte into a socket pair (safe inside a handler); a socket notifier reads it in the event loop.
#include <QObject>
#include <functional>
#include <signal.h>

class QSocketNotifier;

namespace quorvane {

class ShutdownSignals : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers (one instance at a time); onRequest runs in the event loop for each
  // request received. The previous handlers come back when the object goes.
  explicit ShutdownSignals(std::function<void()> onRequest, QObject* parent = nullptr);
  ~ShutdownSignals() override;

  // False when the handlers could not be installed (the signals then end the program at once).
  bool installed() const { return installed_; }

 private:
  void drain();

  std::function<void()> onRequest_;
  int ends_[2] = {-1, -1};  // written by the handler, read by the notifier
  QSocketNotifier* notifier_ = nullptr;
  struct sigaction previous_[3] = {};
  bool installed_ = false;
};

}  // namespace quorvane
