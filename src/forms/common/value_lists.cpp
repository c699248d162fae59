/*
 * Fills drop-down lists so that nothing is chosen afterwards, and reads the shown text back
 * without outer blanks.
 */
#include "forms/common/value_lists.h"

#include <QLineEdit>

#include "shell/core/app_context.h"

namespace quorvane {

void setListValues(QComboBox* list, const QStringList& values) {
  const QString typed = list->isEditable() ? list->currentText() : QString();
  // Without the blocker, clearing and refilling would emit index changes as if the user had chosen
  // something.
  const QSignalBlocker quiet(list);
  list->clear();
  list->addItems(values);
  // Adding items to an empty list selects the first one, so that choice is undone here.
  list->setCurrentIndex(-1);
  // Refilling overwrites the edit line, hence the text saved at the top.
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

}  // namespace quorvane
