#pragma once
// Drop-down lists filled from a table: the values of one field of a selection, in the
// selection's order. Lists of this kind are short (estates, buildings of one estate, code
// values), so they are read whole.
#include <QComboBox>
#include <QStringList>

#include "data/query.h"
#include "data/store_error.h"

namespace quorvane {

class AppContext;
class Store;

StoreResult<QStringList> fieldValues(const Store& store, const Select& selection, const QString& field);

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
