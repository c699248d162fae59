#pragma once
// The top-level window of a screen: owned by the main window, centred over it (or over the
// screen) when first shown, kept above other windows, with a close box and no maximise button.
#include <QWidget>

namespace quorvane {

class AppContext;

class ScreenWindow : public QWidget {
  Q_OBJECT
 public:
  ScreenWindow(AppContext& ctx, const QString& title);

  AppContext& ctx() { return ctx_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void centre();

  AppContext& ctx_;
  bool centred_ = false;
};

}  // namespace quorvane
