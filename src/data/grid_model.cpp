#include "data/grid_model.h"

#include <sqlite3.h>

#include <QDate>
#include <QScopeGuard>

#include "data/formats.h"
#include "data/sqlite_binding.h"
#include "data/store.h"

namespace quorvane {

QString displayText(const FieldDef& field, const QVariant& value) {
  switch (field.kind) {
    case FieldKind::Date:
      return formatDate(value.toDate());
    case FieldKind::Numeric: {
      if (field.decimals == 0) return QString::number(static_cast<qlonglong>(value.toDouble()));
      // The field's decimals, but never fewer than two shown.
      QString s = formatNumber(value.toDouble(), field.decimals);
      while (s.size() > 0 && s.endsWith(QLatin1Char('0')) && s.indexOf(QLatin1Char('.')) < s.size() - 3) s.chop(1);
      return s;
    }
    case FieldKind::Logical:
      return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    default:
      return value.toString();
  }
}

namespace {

// A column as the screens see the field (the same values fromStored gives).
QVariant columnValue(sqlite3_stmt* st, int c, const FieldDef& f) {
  const bool null = sqlite3_column_type(st, c) == SQLITE_NULL;
  const auto text = [&] {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
  };
  switch (f.kind) {
    case FieldKind::Character:
    case FieldKind::Memo:
      return null ? QString() : text();
    case FieldKind::Numeric:
      return null ? 0.0 : sqlite3_column_double(st, c);
    case FieldKind::Date:
      return null ? QDate() : QDate::fromString(text(), Qt::ISODate);
    case FieldKind::Logical:
      return sqlite3_column_int(st, c) != 0;
  }
  return {};
}

}  // namespace

GridModel::GridModel(std::shared_ptr<Store> store, QObject* parent)
    : QAbstractTableModel(parent), store_(std::move(store)) {}

void GridModel::setSelection(const Select& selection, const QStringList& fields, const QStringList& headers) {
  beginResetModel();
  selection_ = selection;
  fields_ = fields.isEmpty() ? selection.table().fieldNames() : fields;
  headers_ = headers.isEmpty() ? fields_ : headers;
  fieldIndex_.clear();
  for (const QString& f : fields_) fieldIndex_ << selection.table().indexOf(f);
  rows_.clear();
  atEnd_ = false;
  // The first page is read inside the reset; nothing more is fetched while it is announced.
  rows_ = readPage();
  fetching_ = true;
  endResetModel();
  fetching_ = false;
}

void GridModel::refresh() {
  if (selection_) setSelection(*selection_, fields_, headers_);
}

void GridModel::clear() {
  beginResetModel();
  selection_.reset();
  rows_.clear();
  atEnd_ = true;
  endResetModel();
}

qint64 GridModel::rowidAt(int row) const {
  return row >= 0 && row < rows_.size() ? rows_[row].rowid : -1;
}

Record GridModel::recordAt(int row) const {
  if (row < 0 || row >= rows_.size()) return {};
  const TableDef& table = selection_->table();
  Record r{{QStringLiteral("rowid"), rows_[row].rowid}};
  for (int i = 0; i < table.fields.size(); ++i) r.insert(table.fieldAt(i).name, rows_[row].values[i]);
  return r;
}

int GridModel::rowOfRowid(qint64 rowid) {
  for (int i = 0;; ++i) {
    if (i == rows_.size()) {
      if (!canFetchMore()) return -1;
      fetchMore();
      if (i == rows_.size()) return -1;
    }
    if (rowidAt(i) == rowid) return i;
  }
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.size(); }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : fields_.size(); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size() || index.column() >= fields_.size()) return {};
  if (role != Qt::DisplayRole) return {};
  const int fi = fieldIndex_[index.column()];
  if (fi < 0) return {};
  return displayText(selection_->table().fieldAt(fi), rows_[index.row()].values[fi]);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return headers_.value(section);
  return section + 1;
}

bool GridModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && selection_ && !atEnd_ && !fetching_;
}

void GridModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  // Views ask for more while rows are being inserted; one page at a time.
  fetching_ = true;
  const auto release = qScopeGuard([this] { fetching_ = false; });
  const QVector<Row> page = readPage();
  if (page.isEmpty()) return;
  beginInsertRows({}, rows_.size(), rows_.size() + page.size() - 1);
  rows_ += page;
  endInsertRows();
}

QVector<GridModel::Row> GridModel::readPage() {
  Select page = *selection_;
  // Stored order pages by rowid, so a page costs the same wherever it lies in the table.
  if (page.inStoredOrder() && !rows_.isEmpty()) page.after(rowidAt(rows_.size() - 1)).limit(kPageSize);
  else if (page.inStoredOrder()) page.limit(kPageSize);
  else page.limit(kPageSize, rows_.size());
  // A page is read straight from the connection's SQLite handle: through Qt SQL every row would
  // cost a generic value per column and a map per record, several times the reading itself.
  const TableDef& table = page.table();
  sqlite3* h = store_->handle(table.database);
  sqlite3_stmt* st = nullptr;
  const QByteArray sql = page.sql().toUtf8();
  int rc = sqlite3_prepare_v2(h, sql.constData(), static_cast<int>(sql.size()), &st, nullptr);
  const auto finish = qScopeGuard([&] { sqlite3_finalize(st); });
  QVector<Row> rows;
  if (rc == SQLITE_OK) {
    const QVariantList binds = page.binds();
    for (int i = 0; i < binds.size(); ++i) bindValue(st, i + 1, binds[i]);
    rows.reserve(kPageSize);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      Row row{sqlite3_column_int64(st, 0), {}};
      row.values.reserve(table.fields.size());
      for (int i = 0; i < table.fields.size(); ++i) row.values << columnValue(st, i + 1, table.fieldAt(i));
      rows << std::move(row);
    }
  }
  if (rc != SQLITE_DONE) {
    atEnd_ = true;
    emit readFailed(StoreError::fromSqlite(rc, QString::fromUtf8(sqlite3_errmsg(h))).message);
    return {};
  }
  if (rows.size() < kPageSize) atEnd_ = true;
  return rows;
}

}  // namespace quorvane
