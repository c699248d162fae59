#pragma once
// The desktop's screen list: screen names with small icons. While it is not usable it shows
// its names dimmed and answers a click with "此功能不可用！" instead of opening a screen.
#include <QListWidget>

namespace quorvane {

class ScreenList : public QListWidget {
  Q_OBJECT
 public:
  explicit ScreenList(QWidget* parent);
  void fill(const QStringList& names, const QIcon& icon);
  void setUsable(bool usable);
  bool usable() const { return usable_; }

 signals:
  void chosen(const QString& name);  // a name clicked (or Enter) while the list is usable
  void refused();                    // a name clicked while the list is not usable

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void choose(QListWidgetItem* item);
  bool usable_ = true;
};

}  // namespace quorvane
