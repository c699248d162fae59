#pragma once
// 帮助: the help browser. A tree of the departments and their screens beside a text box that
// shows the help text of the node clicked; "退出帮助信息窗口" closes it.
#include <QTreeWidget>

#include "forms/widgets/screen_window.h"

class QPlainTextEdit;

namespace quorvane {

// One top node of the help tree with its key, its picture (1..8) and its screen nodes.
struct HelpTopic {
  QString caption;
  QString key;  // "" for 帮助
  int picture;
  QStringList screens;
};
// The eight top nodes in their order; the screen nodes mirror the desktop's department lists.
QVector<HelpTopic> helpTopics();
inline constexpr int kScreenNodePicture = 9;
// File of the tree's picture number 1..9 in images/.
QString helpPictureFile(int number);

// A tree that draws dotted lines between its nodes and a boxed plus or minus at nodes with
// children, whatever the widget style draws by itself.
class HelpTree : public QTreeWidget {
  Q_OBJECT
 public:
  explicit HelpTree(QWidget* parent);

 protected:
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
};

class HelpBrowser : public ScreenWindow {
  Q_OBJECT
 public:
  explicit HelpBrowser(AppContext& ctx);

  QTreeWidget* tree() const { return tree_; }
  QPlainTextEdit* textBox() const { return text_; }

 private:
  void showHelp(QTreeWidgetItem* node);

  HelpTree* tree_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
};

}  // namespace quorvane
