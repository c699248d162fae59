#pragma once
// The desktop "Quorvane" inside the main window after a login: the title picture, the
// department buttons and "退出", the screen list and the background picture.
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

class QToolButton;

namespace quorvane {

class AppContext;
class ScreenList;
struct Department;

class Desktop : public QWidget {
  Q_OBJECT
 public:
  Desktop(AppContext& ctx, std::function<void()> quit, QWidget* parent = nullptr);

  ScreenList* screenList() const { return list_; }
  const QPixmap& background() const { return background_; }
  QString backgroundPath() const { return backgroundPath_; }
  // The 10 ms timer's work: applies a picture chosen with "背景设置" once ppath names one.
  void applyChosenPicture();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* makePanel(const std::function<void()>& quit);
  QToolButton* makeButton(const QString& caption, const QString& iconFile);
  void showDepartment(const Department& dept);
  void chooseFromTitle();
  void setBackground(const QString& path);

  AppContext& ctx_;
  ScreenList* list_ = nullptr;
  QPixmap background_;
  QPixmap stretched_;
  QString backgroundPath_;
  QTimer pictureTimer_;
};

}  // namespace quorvane
