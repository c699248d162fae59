#include "data/grid_model.h"

#include <QDate>
#include <QScopeGuard>

#include "data/formats.h"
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
  return row >= 0 && row < rows_.size() ? rows_[row].value(QStringLiteral("rowid")).toLongLong() : -1;
}

Record GridModel::recordAt(int row) const { return row >= 0 && row < rows_.size() ? rows_[row] : Record(); }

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
  const FieldDef& f = selection_->table().fieldAt(fi);
  return displayText(f, rows_[index.row()].value(f.name));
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
  const QVector<Record> page = readPage();
  if (page.isEmpty()) return;
  beginInsertRows({}, rows_.size(), rows_.size() + page.size() - 1);
  rows_ += page;
  endInsertRows();
}

QVector<Record> GridModel::readPage() {
  Select page = *selection_;
  // Stored order pages by rowid, so a page costs the same wherever it lies in the table.
  if (page.inStoredOrder() && !rows_.isEmpty()) page.after(rowidAt(rows_.size() - 1)).limit(kPageSize);
  else if (page.inStoredOrder()) page.limit(kPageSize);
  else page.limit(kPageSize, rows_.size());
  auto rows = store_->select(page);
  if (!rows) {
    atEnd_ = true;
    emit readFailed(rows.error().message);
    return {};
  }
  if (rows.value().size() < kPageSize) atEnd_ = true;
  return rows.value();
}

}  // namespace quorvane
