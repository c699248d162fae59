#pragma once
// Drop-down lists filled with values read through the registers (estates, the buildings of one
// estate, code values) or fixed by the screen.
#include <QComboBox>
#include <QStringList>

#include "data/store_error.h"

namespace quorvane {

class AppContext;

// Fills the list with the values and leaves nothing chosen; an editable list keeps its text.
void setListValues(QComboBox* list, const QStringList& values);
// The same with values just read from the store; when they could not be read the user is told
// and the list stays as it was.
void setListValues(QComboBox* list, const StoreResult<QStringList>& values, AppContext& ctx);
// A fixed drop-down list ("楼房,简易房,砖房") with nothing chosen.
QComboBox* makeFixedList(const QString& commaSeparated, QWidget* parent = nullptr);
// The trimmed text a list shows ("" when nothing is chosen).
QString shownText(const QComboBox* list);

}  // namespace quorvane
