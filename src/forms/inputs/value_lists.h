#pragma once
// Drop-down lists filled with values read through the registers (estates, the buildings of one
// estate, code values) or fixed by the screen, and how a screen reader meets them.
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

// Names the list by its caption for a screen reader, with the chosen value as its value and
// description, kept up to date as the value changes. Every drop-down list of the program is then
// announced by its name (the caption given here, else its label's text), never by the value
// alone; the labelled-by relation still names its label and the surrounding frame.
void nameList(QComboBox* list, const QString& caption);

}  // namespace quorvane
