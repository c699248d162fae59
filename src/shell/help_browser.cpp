#include "shell/help_browser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_context.h"
#include "shell/departments.h"
#include "shell/help_texts.h"
#include "core/screen_names.h"

namespace quorvane {
namespace {

// The node's key: the department's right without its leading "p" ("pjyb" -> "jyb"); none for 帮助.
QString topicKey(const Department& dept) { return dept.rightName.mid(1); }

constexpr int kKeyRole = Qt::UserRole;
constexpr int kPictureRole = Qt::UserRole + 1;

}  // namespace

QVector<HelpTopic> helpTopics() {
  // The desktop's departments in their order; 帮助 stands as a node of its own without the
  // screens of its list (the browser does not describe itself by a node, nor the About box).
  QVector<HelpTopic> topics;
  int picture = 0;
  for (const Department& dept : departments()) {
    const bool help = !dept.right.has_value();
    topics.push_back({dept.caption, topicKey(dept), ++picture, help ? QStringList() : dept.screens});
  }
  return topics;
}

QString helpPictureFile(int number) { return QStringLiteral("help%1.ico").arg(number); }

HelpTree::HelpTree(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  setIndentation(19);
  setIconSize(QSize(16, 16));
  setUniformRowHeights(true);
  setAccessibleName(QStringLiteral("帮助目录"));
}

void HelpTree::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  const int indent = indentation();
  int depth = 0;
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) ++depth;
  // Column c (0 = the top level) of this row's indentation area, counted from the item's left.
  auto columnCentre = [&](int c) { return rect.right() - (depth - c) * indent - indent / 2; };
  const int midY = rect.top() + rect.height() / 2;
  auto hasNextSibling = [this](const QModelIndex& i) { return i.sibling(i.row() + 1, 0).isValid(); };

  painter->save();
  painter->setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DotLine));
  // Lines of the ancestors that have nodes still to come below.
  int c = depth - 1;
  for (QModelIndex a = index.parent(); a.isValid(); a = a.parent(), --c)
    if (hasNextSibling(a)) painter->drawLine(columnCentre(c), rect.top(), columnCentre(c), rect.bottom());
  // The node's own line: from the node above (none above the very first), on to the next sibling.
  const int x = columnCentre(depth);
  const bool first = depth == 0 && index.row() == 0;
  painter->drawLine(x, first ? midY : rect.top(), x, hasNextSibling(index) ? rect.bottom() : midY);
  painter->drawLine(x, midY, rect.right(), midY);
  // A boxed plus or minus at a node with children.
  if (model()->hasChildren(index)) {
    const QRect box(x - 4, midY - 4, 8, 8);
    painter->setPen(palette().color(QPalette::Dark));
    painter->setBrush(palette().color(QPalette::Base));
    painter->drawRect(box);
    painter->setPen(palette().color(QPalette::Text));
    painter->drawLine(x - 2, midY, x + 2, midY);
    if (!isExpanded(index)) painter->drawLine(x, midY - 2, x, midY + 2);
  }
  painter->restore();
}

HelpBrowser::HelpBrowser(AppContext& ctx) : ScreenWindow(ctx, QStringLiteral("帮助"), WindowButtons::Close) {
  tree_ = new HelpTree(this);
  QIcon pictures[kScreenNodePicture];
  for (int i = 0; i < kScreenNodePicture; ++i) pictures[i] = QIcon(ctx.imagePath(helpPictureFile(i + 1)));
  for (const HelpTopic& topic : helpTopics()) {
    auto* top = new QTreeWidgetItem(tree_, QStringList{topic.caption});
    top->setIcon(0, pictures[topic.picture - 1]);
    top->setData(0, kKeyRole, topic.key);
    top->setData(0, kPictureRole, topic.picture);
    for (const QString& screen : topic.screens) {
      auto* node = new QTreeWidgetItem(top, QStringList{screen});
      node->setIcon(0, pictures[kScreenNodePicture - 1]);
      node->setData(0, kPictureRole, kScreenNodePicture);
    }
  }
  tree_->collapseAll();
  tree_->setFixedSize(230, 380);

  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  text_->setAccessibleName(QStringLiteral("帮助信息"));
  text_->setFixedSize(380, 380);

  auto* maker = new QLabel(QStringLiteral("Quorvane 住宅小区物业管理系统　开发：Quorvane 开发组"), this);
  auto* exit = new QPushButton(QStringLiteral("退出帮助信息窗口"), this);
  connect(exit, &QPushButton::clicked, this, &QWidget::close);
  // A click shows the node's text; moving through the tree by keys does the same.
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { showHelp(node); });
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
    if (node && tree_->hasFocus()) showHelp(node);
  });

  auto* body = new QHBoxLayout;
  body->addWidget(tree_);
  body->addWidget(text_, 1);
  auto* foot = new QHBoxLayout;
  foot->addWidget(maker);
  foot->addStretch();
  foot->addWidget(exit);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(body, 1);
  outer->addLayout(foot);
  // A window of fixed size: window managers then offer no maximise for it.
  outer->setSizeConstraint(QLayout::SetFixedSize);
}

void HelpBrowser::showHelp(QTreeWidgetItem* node) {
  // The comparison of the node's text with the help names is exact, and the mode stays so.
  ctx_.processValues().compareMode = CompareMode::Exact;
  if (std::optional<QString> help = helpTextFor(node->text(0), ctx_.processValues().compareMode)) {
    text_->setPlainText(*help);
    update();
  }
}

QUORVANE_SCREEN(screen::kHelp, HelpBrowser);

}  // namespace quorvane
