/*
 * Finds tables and fields by exact, case-sensitive name, scanning in stored order so that the
 * first match wins.
 */
#include "data/table_def.h"

#include <QtGlobal>

namespace quorvane {

// The pointer reaches into fields, so it dangles once that vector is changed or its TableDef is
// gone.
const FieldDef* TableDef::field(const QString& fieldName) const {
  for (const FieldDef& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

int TableDef::indexOf(const QString& fieldName) const {
  for (int i = 0; i < fields.size(); ++i)
    if (fields[i].name == fieldName) return i;
  return -1;
}

QStringList TableDef::fieldNames() const {
  QStringList names;
  for (const FieldDef& f : fields) names << f.name;
  return names;
}

QString databaseFileName(Database db) {
  return db == Database::Main ? QStringLiteral("quorvane.db") : QStringLiteral("roommanage.db");
}

const TableDef& tableDef(const QString& name) {
  for (const TableDef& t : allTables())
    if (t.name == name) return t;
  // qFatal ends the program, so no return value is needed here.
  qFatal("unknown table %s", qPrintable(name));
}

}  // namespace quorvane
