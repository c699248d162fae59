/*
 * Writes the SQL that creates a database's schema and its tables from the program's table
 * definitions; it only builds text and runs nothing. The schema has to exist before the tables,
 * and a table's statements must run in the order of their list, since later ones name what earlier
 * ones create. Beside each text field stands a nullable sort key column, and a trigger and a
 * partial index keep track of keys that are missing or no longer fit.
 */
#include "data/postgres/pg_schema.h"

#include "data/query.h"

namespace quorvane::postgres {
namespace {

// `columns` must come quoted already, because an entry may also be an expression such as
// length(...). The index name carries no schema: the server puts an index in its table's schema.
QString indexStatement(const TableDef& t, const QString& name, const QStringList& columns, bool unique = false) {
  return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
      .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quoteName(name), qualifiedName(t), columns.join(QStringLiteral(", ")));
}

QStringList quoted(const QStringList& names) {
  QStringList q;
  for (const QString& n : names) q << quoteName(n);
  return q;
}

// A row written by another tool has no sort key (NULL); one whose text another tool changed
// keeps a key that no longer fits: a trigger clears it. An index finds the rows whose keys the
// store has to fill.
QStringList staleKeyStatements(const TableDef& t, const QStringList& ordered) {
  // `ordered` must not be empty, or the index's WHERE would have no condition.
  const QString name = t.name + QStringLiteral("__order_stale");
  const QString function = quoteName(schemaName(t.database)) + QLatin1Char('.') + quoteName(name);
  QString body;
  QStringList missing;
  for (const QString& f : ordered) {
    const QString text = quoteName(f), key = quoteName(sortKeyColumn(f));
    // When the store writes text and key together, the key differs from the old one and is kept;
    // an update of the text alone leaves the key equal, so it becomes NULL. IS DISTINCT FROM is
    // used since it compares NULLs as values, where "=" would yield NULL.
    body += QStringLiteral("IF NEW.%1 IS DISTINCT FROM OLD.%1 AND NEW.%2 IS NOT DISTINCT FROM OLD.%2 THEN NEW.%2 := NULL; END IF; ")
                .arg(text, key);
    missing << key + QStringLiteral(" IS NULL");
  }
  // The function comes first because the trigger names it, and the trigger runs BEFORE the update
  // so that its change to NEW reaches the stored row. The index holds only rows lacking a key, so
  // it stays small while the keys are filled.
  return {QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN %2RETURN NEW; END$$").arg(function, body),
          QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 FOR EACH ROW EXECUTE FUNCTION %3()")
              .arg(quoteName(name), qualifiedName(t), function),
          QStringLiteral("CREATE INDEX %1 ON %2 (%3) WHERE %4")
              .arg(quoteName(t.name + QStringLiteral("__order_missing")), qualifiedName(t), quoteName(QStringLiteral("rowid")),
                   missing.join(QStringLiteral(" OR ")))};
}

}  // namespace

QString schemaName(Database db) {
  return db == Database::Main ? QStringLiteral("quorvane") : QStringLiteral("roommanage");
}

QString qualifiedName(const TableDef& table) {
  return quoteName(schemaName(table.database)) + QLatin1Char('.') + quoteName(table.name);
}

QString columnType(const FieldDef& f) {
  switch (f.kind) {
    case FieldKind::Character:
    case FieldKind::Memo:
      // The "C" collation compares bytes, so plain comparisons do not depend on the server's
      // locale.
      return QStringLiteral("text COLLATE \"C\" NOT NULL DEFAULT ''");
    case FieldKind::Numeric:
      if (f.decimals == 0) return QStringLiteral("bigint NOT NULL DEFAULT 0");
      // The server's precision counts the figures on both sides of the point: 6 digits with 2
      // decimals become numeric(8, 2), up to 999999.99.
      return QStringLiteral("numeric(%1, %2) NOT NULL DEFAULT 0").arg(f.digits + f.decimals).arg(f.decimals);
    case FieldKind::Date:
      // The one kind that may be NULL, which stands for no date.
      return QStringLiteral("date");
    case FieldKind::Logical:
      return QStringLiteral("boolean NOT NULL DEFAULT false");
  }
  return QStringLiteral("text");
}

QStringList orderedTextFields(const TableDef& t) {
  // A record's screen may list it by any of its texts and the query panel compares any of them
  // with "<" and ">" in the text order, so every text has one.
  QStringList fields;
  for (const FieldDef& f : t.fields)
    if (f.kind == FieldKind::Character || f.kind == FieldKind::Memo) fields << f.name;
  return fields;
}

QString sortKeyColumn(const QString& field) { return field + QStringLiteral("__order"); }

QString createSchemaStatement(Database db) {
  return QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(quoteName(schemaName(db)));
}

QStringList createTableStatements(const TableDef& t) {
  const QString rowid = quoteName(QStringLiteral("rowid"));
  QStringList columns;
  for (const FieldDef& f : t.fields) columns << quoteName(f.name) + QLatin1Char(' ') + columnType(f);
  // The server alone numbers the rows: an ordinary insert that gives a rowid is refused.
  columns << rowid + QStringLiteral(" bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
  const QStringList ordered = orderedTextFields(t);
  for (const QString& f : ordered) columns << quoteName(sortKeyColumn(f)) + QStringLiteral(" bytea");

  QStringList ddl{QStringLiteral("CREATE TABLE %1 (%2)").arg(qualifiedName(t), columns.join(QStringLiteral(", ")))};
  if (!t.key.isEmpty()) ddl << indexStatement(t, t.name + QLatin1Char('_') + t.key, {quoteName(t.key)}, t.uniqueKey);
  for (const QString& f : t.indexes) ddl << indexStatement(t, t.name + QLatin1Char('_') + f, {quoteName(f)});
  // Sorting by length first puts numbers kept as text in numeric order: "9" before "10", which
  // plain text order would reverse. This holds for keys without leading zeros.
  if (t.numberedKey)
    ddl << indexStatement(t, t.numberIndexName(), {QStringLiteral("length(%1)").arg(quoteName(t.key)), quoteName(t.key)});
  // The rowid settles the order of rows whose sort keys are equal.
  if (t.keyInTextOrder()) ddl << indexStatement(t, t.textOrderIndexName(), {quoteName(sortKeyColumn(t.key)), rowid});
  for (const QStringList& fields : t.compoundIndexes)
    ddl << indexStatement(t, t.name + QLatin1Char('_') + fields.join(QLatin1Char('_')), quoted(fields));
  if (!ordered.isEmpty()) ddl << staleKeyStatements(t, ordered);
  return ddl;
}

}  // namespace quorvane::postgres
