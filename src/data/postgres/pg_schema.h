#pragma once
// The tables on the database server, from the same table definitions as the files: schema
// `quorvane` for the tables of quorvane.db, `roommanage` for those of roommanage.db, the tables
// and fields under their own names, in their own order. After the fields come the columns only
// the server needs: the row key `rowid` (an identity column, as SQLite's rowid serves the files)
// and a sort key per field listed in the program's text order. So the office's own queries read
// and write alike on both engines (`SELECT *`, `INSERT ... VALUES` in field order, `ORDER BY
// rowid`).
//
// Kinds: a character field or a long text is `text COLLATE "C"` (byte order whatever the
// database's locale, as on the files; the width stays the store's rule on both engines rather
// than a second limit on the server alone). A figure with decimals is `numeric(digits +
// decimals, decimals)`: the files keep a double, but the server keeps the decimals the
// definition gives exactly, so money adds up to the cent in sums made by the server and a value
// reads back as written; whole figures are `bigint` like SQLite's INTEGER. A date is `date`, a
// logical field `boolean`.
#include <QString>
#include <QStringList>

#include "data/table_def.h"

namespace quorvane::postgres {

// The schema a database's tables live in.
QString schemaName(Database db);
// "schema"."table", quoted.
QString qualifiedName(const TableDef& table);
// The server's column type of a field, with its NOT NULL and default where the files have them.
QString columnType(const FieldDef& field);

// The text fields the store may list or compare in the text order: every character field and
// long text; each has a sort key beside it.
QStringList orderedTextFields(const TableDef& table);
// The column holding a field's sort key (data/text_order.h sortKey): "<field>__order". NULL
// marks a key still to be filled (a row written by another tool).
QString sortKeyColumn(const QString& field);

// CREATE SCHEMA for a database's schema, when it is missing.
QString createSchemaStatement(Database db);
// CREATE TABLE and every index of one table, in the order to run them; the indexes are those of
// the files (the key's, unique where the key is generated, the numbered key's (length, key), the
// lookups', the compound ones), with the text order served by an index on the key's sort key.
// A table with sort keys also gets a trigger that clears a key whose text an update changed
// without it (another tool's update), and an index of the rows whose keys are to be filled.
QStringList createTableStatements(const TableDef& table);

}  // namespace quorvane::postgres
