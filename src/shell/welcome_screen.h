#pragma once
// The welcome screen "欢迎使用Quorvane": the welcome picture in a window of its own. It gives way
// to the login after 5 seconds or at the first key press, whichever comes first, and only once;
// a mouse click does nothing.
#include <QTimer>
#include <QWidget>

namespace quorvane {

class AppContext;

class WelcomeScreen : public QWidget {
  Q_OBJECT
 public:
  WelcomeScreen(AppContext& ctx, QWidget* owner, int timeoutMs = 5000);
  const QTimer& timer() const { return timer_; }

 signals:
  void handedOver();  // the welcome screen has closed: the login opens

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void handOver();
  QTimer timer_;
  bool done_ = false;
};

}  // namespace quorvane
