#pragma once
// Table definitions: one descriptor per table, from which the schema, inserts, updates,
// grid headers and input limits are all derived.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace quorvane {

enum class FieldKind { Character, Numeric, Date, Logical, Memo };

struct FieldDef {
  QString name;
  FieldKind kind = FieldKind::Character;
  int width = 0;     // character: characters an input accepts and the store keeps
  int digits = 0;    // numeric: digits before the decimal point
  int decimals = 0;  // numeric: digits after it (0: a whole number)
  int shown = -1;    // numeric: decimals shown in grids and boxes (-1: the stored ones, at least two)

  bool isWhole() const { return kind == FieldKind::Numeric && decimals == 0; }
};

enum class Database { Main, Organisation };  // quorvane.db and roommanage.db

struct TableDef {
  Database database = Database::Main;
  QString name;
  QVector<FieldDef> fields;
  QString key;                      // key field, empty for code lists without a key
  bool uniqueKey = false;           // generated keys: a UNIQUE index backs the rule
  bool numberedKey = false;         // stated in the table list: keys are generated numbers (prefix +
                                    // digits); an index on (length, key) finds the largest
  QStringList indexes;              // further fields looked up or ordered by
  QVector<QStringList> compoundIndexes;  // several fields in one index: lookups it answers alone
  QVector<QVariantList> startRows;  // rows that exist from the start, in field order

  const FieldDef* field(const QString& fieldName) const;
  const FieldDef& fieldAt(int i) const { return fields[i]; }
  int indexOf(const QString& fieldName) const;
  QStringList fieldNames() const;
  // The index that walks numbered keys shortest first, then in byte order, so that its last
  // entry with a prefix is the largest number (P100000 after P99999).
  QString numberIndexName() const { return name + QStringLiteral("_number"); }
  // A typed key (a house key, a building or estate number) is listed in the program's text
  // order; an index in that order serves its ordered selections and their pages. Its unique
  // index stays in byte order, so that uniqueness never depends on the program's comparator.
  bool keyInTextOrder() const { return uniqueKey && !numberedKey && !key.isEmpty(); }
  QString textOrderIndexName() const { return name + QLatin1Char('_') + key + QStringLiteral("_order"); }
};

QString databaseFileName(Database db);  // "quorvane.db" / "roommanage.db"

// Every table of both databases, in the order they are created.
const QVector<TableDef>& allTables();
// The definition of one table; aborts on an unknown name (a programming error).
const TableDef& tableDef(const QString& name);

}  // namespace quorvane
