/*
 * Turns a left click or Enter on an item into one of two signals, depending on the usable flag.
 * The flag survives a refill, and both input paths end in choose(), which alone decides between
 * the signals.
 */
#include "shell/screen_list.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace quorvane {

ScreenList::ScreenList(QWidget* parent) : QListWidget(parent) {
  setViewMode(QListView::ListMode);
  setIconSize(QSize(16, 16));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAccessibleName(QStringLiteral("功能列表"));
}

void ScreenList::fill(const QStringList& names, const QIcon& icon) {
  clear();
  setViewMode(QListView::ListMode);
  setIconSize(QSize(16, 16));
  for (const QString& name : names) new QListWidgetItem(icon, name, this);
  // New items start out enabled, so the current state has to be applied to them again.
  setUsable(usable_);
}

void ScreenList::setUsable(bool usable) {
  usable_ = usable;
  // Items without the enabled flag are drawn dimmed; the list itself still takes the click
  // so that it can say why nothing opens.
  for (int i = 0; i < count(); ++i) {
    QListWidgetItem* it = item(i);
    it->setFlags(usable ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags);
  }
}

void ScreenList::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // No item lies under a click on the empty area, and nothing is emitted then.
  if (QListWidgetItem* it = itemAt(event->position().toPoint())) choose(it);
}

void ScreenList::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
    choose(currentItem());
    // Enter stops here, so the base class does not handle it as well.
    return;
  }
  QListWidget::keyPressEvent(event);
}

void ScreenList::choose(QListWidgetItem* item) {
  if (!usable_) emit refused();
  else emit chosen(item->text().trimmed());
}

}  // namespace quorvane
