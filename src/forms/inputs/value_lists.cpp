#include "forms/inputs/value_lists.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLineEdit>

#include "core/app_context.h"

namespace quorvane {

void setListValues(QComboBox* list, const QStringList& values) {
  const QString typed = list->isEditable() ? list->currentText() : QString();
  const QSignalBlocker quiet(list);
  list->clear();
  list->addItems(values);
  list->setCurrentIndex(-1);
  if (list->isEditable()) list->setEditText(typed);
}

void setListValues(QComboBox* list, const StoreResult<QStringList>& values, AppContext& ctx) {
  if (values) setListValues(list, values.value());
  else ctx.reportError(list->window(), values.error());
}

QComboBox* makeFixedList(const QString& commaSeparated, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->addItems(commaSeparated.split(QLatin1Char(',')));
  list->setCurrentIndex(-1);
  return list;
}

QString shownText(const QComboBox* list) { return list->currentText().trimmed(); }

namespace {

// A drop-down list as a screen reader meets it: its name is its caption (the toolkit's own list
// is named by its value on this platform), its value and description the chosen entry; the pop-up
// list (and the text box of an editable list) are its children, and it can be opened.
class NamedListAccessible : public QAccessibleWidget {
 public:
  explicit NamedListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        if (!list()->accessibleName().isEmpty()) return list()->accessibleName();
        break;
      case QAccessible::Value:
      case QAccessible::Description:
        return list()->currentText();
      default:
        break;
    }
    return QAccessibleWidget::text(t);
  }

  int childCount() const override { return list()->lineEdit() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) return QAccessible::queryAccessibleInterface(list()->view());
    if (index == 1 && list()->lineEdit()) return QAccessible::queryAccessibleInterface(list()->lineEdit());
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    if (child->object() == list()->view()) return 0;
    if (list()->lineEdit() && child->object() == list()->lineEdit()) return 1;
    return -1;
  }

  QStringList actionNames() const override { return QStringList{showMenuAction()} << QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) list()->showPopup();
    else QAccessibleWidget::doAction(action);
  }

 private:
  QComboBox* list() const { return static_cast<QComboBox*>(object()); }
};

QAccessibleInterface* namedListFactory(const QString&, QObject* object) {
  auto* list = qobject_cast<QComboBox*>(object);
  return list ? new NamedListAccessible(list) : nullptr;
}

}  // namespace

void nameList(QComboBox* list, const QString& caption) {
  static const bool installed = [] {
    QAccessible::installFactory(namedListFactory);
    return true;
  }();
  Q_UNUSED(installed);
  if (!caption.isEmpty()) list->setAccessibleName(caption);
  // The description follows the value for readers that take the widget's own properties.
  list->setAccessibleDescription(list->currentText());
  QObject::connect(list, &QComboBox::currentTextChanged, list, [list](const QString& text) { list->setAccessibleDescription(text); });
}

}  // namespace quorvane
