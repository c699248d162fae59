#pragma once
// The top-level window of a screen: owned by the main window, centred over it (or over the
// screen) when first shown, kept above other windows, without a maximise button; a close box
// (and a minimise button) as the screen asks.
#include <QWidget>

namespace quorvane {

class AppContext;

class ScreenWindow : public QWidget {
  Q_OBJECT
 public:
  ScreenWindow(AppContext& ctx, const QString& title, Qt::WindowFlags buttons = Qt::WindowCloseButtonHint);

  AppContext& ctx() { return ctx_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void centre();

  AppContext& ctx_;
  bool centred_ = false;
};

}  // namespace quorvane
