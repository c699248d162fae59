/*
 * Parses the export arguments, finds the table definition by its exact name and passes it to
 * exportTable, turning each outcome into a message and an exit code.
 */
#include "admin/export_verb.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "data/csv_export.h"
#include "data/store.h"

namespace quorvane {

namespace {

const QString kUsage = QStringLiteral("用法：quorvane-admin export 表名 [--out 文件]");

const TableDef* findTable(const QString& name) {
  for (const TableDef& t : allTables())
    if (t.name == name) return &t;
  return nullptr;
}

}  // namespace

int exportVerb(const QStringList& args, const Store& store, QTextStream& out, QTextStream& err) {
  QString table, path;
  for (int i = 0; i < args.size(); ++i) {
    // An --out with no file after it fails this test and, because of its dashes, the next one too,
    // so it ends as a usage error.
    if (args[i] == QStringLiteral("--out") && i + 1 < args.size()) {
      path = args[++i];
    } else if (table.isEmpty() && !args[i].startsWith(QStringLiteral("--"))) {
      table = args[i];
    } else {
      // A second table name or an unknown option empties the name, so the check after the loop
      // handles it like a missing one.
      table.clear();
      break;
    }
  }
  if (table.isEmpty()) {
    err << kUsage << Qt::endl;
    return 2;
  }
  const TableDef* def = findTable(table);
  if (!def) {
    err << QStringLiteral("没有名为“%1”的数据表。").arg(table) << Qt::endl;
    return 2;
  }
  if (path.isEmpty()) path = table + QStringLiteral(".csv");
  auto written = exportTable(store, *def, path);
  if (!written) {
    err << written.error().message << Qt::endl;
    return 1;
  }
  out << QStringLiteral("已导出 %1 条记录到文件“%2”。")
             .arg(written.value().value_or(0))
             .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()))
      << Qt::endl;
  return 0;
}

}  // namespace quorvane
