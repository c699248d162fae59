#pragma once
// A record as screens see it: field name -> value. Character fields hold QString, numeric
// double, date QDate (null for the blank date), logical bool, long text QString.
#include <QVariantMap>

#include "data/store_error.h"
#include "data/table_def.h"

namespace quorvane {

using Record = QVariantMap;

// The name under which a record read from the store carries its row key (the stable key of its
// row, given by the engine); writing never stores it.
inline const QString kRowKey = QStringLiteral("rowKey");

// A record with every field of the table at its empty value.
Record blankRecord(const TableDef& table);

// The value as the database stores it, checked against the field: character texts lose trailing
// blanks and may not pass the field's width; numbers are rounded to the field's decimals and
// may not pass its digits; dates become ISO texts or NULL; logicals 0/1.
StoreResult<QVariant> toStored(const FieldDef& field, const QVariant& value);
// The value read from the database as a screen sees it.
QVariant fromStored(const FieldDef& field, const QVariant& stored);

}  // namespace quorvane
