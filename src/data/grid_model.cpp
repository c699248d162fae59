#include "data/grid_model.h"

#include <QCoreApplication>
#include <QDate>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <atomic>
#include <mutex>
#include <numeric>
#include <thread>
#include <tuple>

#include "data/engine.h"
#include "data/engine_access.h"
#include "data/formats.h"
#include "data/store.h"
#include "data/text_order.h"

namespace quorvane {

QString displayText(const FieldDef& field, const QVariant& value) {
  switch (field.kind) {
    case FieldKind::Date:
      return formatDate(value.toDate());
    case FieldKind::Numeric: {
      if (field.shown >= 0) return formatNumber(value.toDouble(), field.shown);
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

using cells::cellValue;

// A count reads on a connection of its own. A small result is counted at once, within a fixed
// amount of the database's work; a larger one goes on counting on a thread of its own and its
// rows are announced when it is done, so the window never waits for a count.
struct GridModel::Counter {
  std::mutex busy;                 // held while the connection counts
  std::atomic<quint64> wanted{0};  // the reading whose count is wanted; others stop
  Database database;
  std::unique_ptr<SeparateCount> connection;
};

namespace {

// Work allowed to a count before it leaves the window for the counting thread, in units of
// about a thousand of the database's steps: about a million index entries or a few milliseconds.
constexpr int kCountUnitsAtOnce = 2000;
// A whole-table count is one step for the database (it cannot be stopped part way): tables with
// more rows than this (by row key) are counted on the thread at once.
constexpr qint64 kCountAtOnceRows = 200000;

}  // namespace

GridModel::GridModel(std::shared_ptr<Store> store, QObject* parent)
    : QAbstractTableModel(parent), store_(std::move(store)) {}

const SeparateCount* GridModel::countConnection() const { return counter_ ? counter_->connection.get() : nullptr; }

GridModel::~GridModel() {
  // A count still running stops at its next step; the thread lets the connection go.
  if (counter_) counter_->wanted = 0;
}

bool GridModel::setSelection(const Select& selection, const QStringList& fields, const QStringList& headers) {
  const TableDef& table = selection.table();
  // A field the table does not have is refused by name, before anything is read.
  if (StoreStatus named = selection.check(); !named) {
    emit readFailed(named.error().message);
    return false;
  }
  if (StoreStatus named = checkFieldNames(table, fields); !named) {
    emit readFailed(named.error().message);
    return false;
  }
  // The first page is read before anything changes, so a failed reading leaves the grid as it was.
  QVector<int> shown(fields.isEmpty() ? table.fields.size() : 0);
  std::iota(shown.begin(), shown.end(), 0);
  for (const QString& f : fields) shown << table.indexOf(f);
  const int sortIndex = selection.order().field.isEmpty() ? -1 : table.indexOf(selection.order().field);
  const QVector<int> reading = fieldsToRead(table, shown, sortIndex);
  QVector<Row> first;
  QString error;
  if (!readRows(selection, kPageSize, 0, reading, first, error)) {
    if (!selection_) {
      // Nothing shown yet: keep the selection, so that a later refresh reads it.
      beginResetModel();
      adopt(selection, fields, headers, shown, sortIndex, reading);
      window_.clear();
      reported_ = 0;
      endIsLast_ = true;
      endResetModel();
    }
    emit readFailed(error);
    return false;
  }
  beginResetModel();
  ++generation_;
  adopt(selection, fields, headers, shown, sortIndex, reading);
  window_ = std::move(first);
  windowStart_ = 0;
  startIsFirst_ = true;
  endIsLast_ = window_.size() < kPageSize;
  counted_ = endIsLast_;
  reported_ = int(window_.size());
  failed_ = settlePending_ = countFailed_ = false;
  fetching_ = true;
  endResetModel();
  fetching_ = false;
  // The count comes after the first rows are shown, so they come as fast as without it.
  if (!counted_) QTimer::singleShot(0, this, [this, g = generation_] {
    if (g == generation_) countResult();
  });
  return true;
}

void GridModel::adopt(const Select& selection, const QStringList& fields, const QStringList& headers,
                      const QVector<int>& shown, int sortIndex, const QVector<int>& reading) {
  selection_ = selection;
  fields_ = fields.isEmpty() ? selection.table().fieldNames() : fields;
  headers_ = headers.isEmpty() ? fields_ : headers;
  fieldIndex_ = shown;
  sortIndex_ = sortIndex;
  setReadFields(reading);
}

bool GridModel::refresh() {
  if (!selection_) return true;
  const Select s = *selection_;
  return setSelection(s, fields_, headers_);
}

void GridModel::clear() {
  beginResetModel();
  ++generation_;
  selection_.reset();
  window_.clear();
  windowStart_ = reported_ = 0;
  endIsLast_ = counted_ = true;
  failed_ = settlePending_ = countFailed_ = false;
  endResetModel();
}

void GridModel::retry() {
  if (!failed_) return;
  failed_ = false;
  if (countFailed_) countResult();
}

void GridModel::failed(const QString& message) const {
  if (failed_) return;
  failed_ = true;
  // Reported from the event loop: a read inside painting must not open a box there.
  QMetaObject::invokeMethod(const_cast<GridModel*>(this), [this, message] { emit const_cast<GridModel*>(this)->readFailed(message); },
                            Qt::QueuedConnection);
}

void GridModel::countResult() {
  if (!selection_ || counted_) return;
  const TableDef& table = selection_->table();
  Engine& engine = EngineAccess::engine(*store_);
  if (!counter_ || counter_->database != table.database) {
    auto connection = engine.separateCount(table.database);
    if (!connection) {
      // No second connection to the database: counted here.
      counter_.reset();
      auto n = store_->count(*selection_);
      if (!n) return countFailedWith(n.error().message);
      return takeCount(n.value());
    }
    if (counter_) counter_->wanted = 0;  // a count of the other database still running stops
    counter_ = std::make_shared<Counter>();
    counter_->database = table.database;
    counter_->connection = std::move(connection);
  }
  counter_->wanted = generation_;
  const QString sql = selection_->countSql();
  const QVariantList binds = selection_->binds();
  // At once when the result is small; a whole large table goes to the thread straight away.
  bool atOnce = !selection_->condition().isEmpty();
  if (!atOnce) {
    auto largest = engine.largestRowKey(table.database, table.name);
    store_->endWait();
    atOnce = !largest || largest.value() <= kCountAtOnceRows;
  }
  if (atOnce) {
    const quint64 g = generation_;
    const std::function<bool()> wanted = [c = counter_.get(), g] { return c->wanted.load() == g; };
    const auto n = [&] {
      std::lock_guard lock(counter_->busy);
      return counter_->connection->count(sql, binds, kCountUnitsAtOnce, wanted);
    }();
    if (!n) return countFailedWith(n.error().message);
    if (n.value()) return takeCount(*n.value());
  }
  std::thread([counter = counter_, sql, binds, g = generation_, model = QPointer<GridModel>(this)] {
    const auto n = [&]() -> StoreResult<std::optional<qint64>> {
      std::lock_guard lock(counter->busy);
      const std::function<bool()> wanted = [c = counter.get(), g] { return c->wanted.load() == g; };
      if (!wanted()) return std::optional<qint64>();
      return counter->connection->count(sql, binds, -1, wanted);
    }();
    if (n.ok() && !n.value()) return;  // stopped: another reading wants its own count
    QMetaObject::invokeMethod(qApp, [model, g, n] {
      if (!model || model->generation_ != g) return;
      if (n.ok()) model->takeCount(*n.value());
      else model->countFailedWith(n.error().message);
    }, Qt::QueuedConnection);
  }).detach();
}

void GridModel::countFailedWith(const QString& message) {
  countFailed_ = true;
  if (!failed_) {
    failed_ = true;
    emit readFailed(message);
  }
}

void GridModel::takeCount(qint64 n) {
  if (!selection_ || counted_) return;
  countFailed_ = false;
  counted_ = true;
  if (endIsLast_) return;
  // Nothing is fetched while the new rows are announced.
  const bool wasFetching = std::exchange(fetching_, true);
  const auto release = qScopeGuard([this, wasFetching] { fetching_ = wasFetching; });  // the window has seen the last row: that is the truth, not the count
  // Never fewer rows than the window holds: those have been read and exist.
  const int total = int(qMax<qint64>(n, windowEnd()));
  if (total > reported_) {
    beginInsertRows({}, reported_, total - 1);
    reported_ = total;
    endInsertRows();
  } else if (total < reported_) {
    beginRemoveRows({}, total, reported_ - 1);
    reported_ = total;
    endRemoveRows();
  }
}

const GridModel::Row* GridModel::rowAt(int row) const {
  if (!selection_ || row < 0 || row >= reported_) return nullptr;
  if (row < windowStart_ || row >= windowEnd()) {
    if (!load(row)) return nullptr;
    if (row < windowStart_ || row >= windowEnd()) return nullptr;
  }
  return &window_[row - windowStart_];
}

qint64 GridModel::rowKeyAt(int row) const {
  const Row* r = rowAt(row);
  return r ? r->rowKey : -1;
}

Record GridModel::recordAt(int row) const {
  const Row* found = rowAt(row);
  if (!found) return {};
  const TableDef& table = selection_->table();
  Record r{{kRowKey, found->rowKey}};
  if (readFields_.size() < table.fields.size()) {
    // A grid that shows some of the fields holds only those: the whole record is read by its
    // row key. When it cannot be read (gone meanwhile), the values the grid holds are given.
    if (Row whole; readWholeRecord(found->rowKey, whole)) {
      const int n = int(table.fields.size());
      for (int i = 0; i < n; ++i) r.insert(table.fieldAt(i).name, cellValue(whole.cells, n, i, table.fieldAt(i)));
      return r;
    }
  }
  for (int k = 0; k < readFields_.size(); ++k) {
    const FieldDef& f = table.fieldAt(readFields_[k]);
    r.insert(f.name, cellValue(found->cells, readFields_.size(), k, f));
  }
  return r;
}

QVariant GridModel::valueAt(int row, const QString& field) const {
  const Row* found = rowAt(row);
  if (!found) return {};
  const int fi = selection_->table().indexOf(field);
  if (fi >= 0 && cellOf_.value(fi, -1) >= 0) return valueOf(*found, fi);
  return recordAt(row).value(field);
}

int GridModel::rowOfRowKey(qint64 rowKey) {
  if (!selection_) return -1;
  for (int i = 0; i < window_.size(); ++i)
    if (window_[i].rowKey == rowKey && windowStart_ + i >= 0 && windowStart_ + i < reported_) return windowStart_ + i;
  // Its place is the number of records before it in the selection's order; the window then
  // starts at the record itself.
  Select one = *selection_;
  QVector<Row> found;
  QString error;
  if (!readRows(one.where(rowKeyIs(rowKey)), 1, found, error)) {
    failed(error);
    return -1;
  }
  if (found.isEmpty()) return -1;
  auto before = store_->count(selection_->reversed().afterRow(valueOf(found[0], sortIndex_), rowKey));
  if (!before) {
    failed(before.error().message);
    return -1;
  }
  QVector<Row> page;
  Select from = afterRowOf(found[0], true);
  if (!readRows(from, kPageSize, page, error)) {
    failed(error);
    return -1;
  }
  if (page.isEmpty()) return -1;
  window_ = std::move(page);
  windowStart_ = int(before.value());
  startIsFirst_ = windowStart_ == 0;
  endIsLast_ = window_.size() < kPageSize;
  settle();
  return rowOfRowKey(rowKey) == windowStart_ ? windowStart_ : -1;
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : reported_; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : fields_.size(); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= reported_ || index.column() >= fields_.size()) return {};
  if (role != Qt::DisplayRole) return {};
  const int fi = fieldIndex_[index.column()];
  if (fi < 0) return {};
  const Row* row = rowAt(index.row());
  if (!row) return {};
  return displayText(selection_->table().fieldAt(fi), valueOf(*row, fi));
}

std::optional<QByteArrayView> GridModel::storedTextAt(int row, int column) const {
  const int fi = fieldIndex_.value(column, -1);
  if (fi < 0 || row < 0 || row >= reported_) return std::nullopt;
  const FieldDef& f = selection_->table().fieldAt(fi);
  const int k = cellOf_.value(fi, -1);
  if (k < 0 || (f.kind != FieldKind::Character && f.kind != FieldKind::Memo)) return std::nullopt;
  const Row* held = rowAt(row);
  if (!held) return std::nullopt;
  const cells::Cell c = cells::cellAt(held->cells, readFields_.size(), k);
  return QByteArrayView(c.data, c.null ? 0 : c.size);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return headers_.value(section);
  return section + 1;
}

bool GridModel::canFetchMore(const QModelIndex& parent) const {
  // Only while the window stands at the reported end without having seen the last row: before
  // the count, or when more records have come than were counted.
  return !parent.isValid() && selection_ && !endIsLast_ && !failed_ && !fetching_ && windowEnd() >= reported_;
}

void GridModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  // Views ask for more while rows are being inserted; one page at a time.
  fetching_ = true;
  const auto release = qScopeGuard([this] { fetching_ = false; });
  extendForward();
  fetching_ = false;
  settle();
}

bool GridModel::unsettled() const {
  return (startIsFirst_ && windowStart_ != 0) || windowEnd() > reported_ || (endIsLast_ && windowEnd() < reported_);
}

void GridModel::scheduleSettle() const {
  // A window that agrees with the reported rows (the usual case) needs no event.
  if (settlePending_ || !unsettled()) return;
  settlePending_ = true;
  QMetaObject::invokeMethod(const_cast<GridModel*>(this), [this, g = generation_] {
    if (g == generation_) const_cast<GridModel*>(this)->settle();
  }, Qt::QueuedConnection);
}

void GridModel::settle() {
  settlePending_ = false;
  if (!selection_) return;
  const bool wasFetching = std::exchange(fetching_, true);
  const auto release = qScopeGuard([this, wasFetching] { fetching_ = wasFetching; });
  // The first row of the result at another place than row 0: records were added or deleted
  // before the window elsewhere; the rows before it are inserted or taken away.
  if (startIsFirst_ && windowStart_ > 0) {
    const int n = windowStart_;
    beginRemoveRows({}, 0, n - 1);
    windowStart_ = 0;
    reported_ -= n;
    endRemoveRows();
  } else if (startIsFirst_ && windowStart_ < 0) {
    const int n = -windowStart_;
    beginInsertRows({}, 0, n - 1);
    windowStart_ = 0;
    reported_ += n;
    endInsertRows();
  }
  // The window holds rows past the reported end, or has seen the last row before it.
  if (windowEnd() > reported_) {
    beginInsertRows({}, reported_, windowEnd() - 1);
    reported_ = windowEnd();
    endInsertRows();
  } else if (endIsLast_ && windowEnd() < reported_) {
    beginRemoveRows({}, windowEnd(), reported_ - 1);
    reported_ = windowEnd();
    endRemoveRows();
  }
}

Select GridModel::afterRowOf(const Row& row, bool inclusive) const {
  Select s = *selection_;
  return s.afterRow(valueOf(row, sortIndex_), row.rowKey, inclusive);
}

bool GridModel::load(int row) const {
  if (failed_) return false;
  const int reach = kWindowPages * kPageSize;
  bool ok = true;
  if (!window_.isEmpty() && row >= windowEnd() && row < windowEnd() + reach) {
    while (ok && row >= windowEnd() && !endIsLast_) ok = extendForward();
  } else if (!window_.isEmpty() && row < windowStart_ && row >= windowStart_ - reach) {
    while (ok && row < windowStart_ && !startIsFirst_) ok = extendBackward();
  } else {
    ok = anchorAt(row);
  }
  scheduleSettle();
  return ok;
}

// Reads the page after the window's last row.
bool GridModel::extendForward() const {
  if (window_.isEmpty()) return anchorAt(windowStart_);
  QVector<Row> page;
  QString error;
  if (!readRows(afterRowOf(window_.back()), kPageSize, page, error)) {
    failed(error);
    return false;
  }
  endIsLast_ = page.size() < kPageSize;
  window_ += page;
  trimFront();
  return true;
}

// Reads the page before the window's first row, by the reversed order.
bool GridModel::extendBackward() const {
  QVector<Row> page;
  QString error;
  Select s = selection_->reversed();
  s.afterRow(valueOf(window_.front(), sortIndex_), window_.front().rowKey);
  if (!readRows(s, kPageSize, page, error)) {
    failed(error);
    return false;
  }
  startIsFirst_ = page.size() < kPageSize;
  std::reverse(page.begin(), page.end());
  windowStart_ -= int(page.size());
  window_ = page + window_;
  trimBack();
  return true;
}

// A jump away from the window: the first page, the last page by the reversed order, or a page
// found by its position once (from there the window continues by keyset).
bool GridModel::anchorAt(int row) const {
  // The page is read into the rows of the window the last jump let go, and this window's rows
  // are kept for the next: jumping back and forth allocates no rows.
  QVector<Row> page = std::move(spare_);
  QString error;
  Select s = *selection_;
  const bool fromStart = row < kPageSize;
  const bool fromEnd = !fromStart && row >= reported_ - kPageSize;
  const int offset = row - row % kPageSize;
  if (fromEnd) s = s.reversed();
  if (!readRows(s, kPageSize, fromStart || fromEnd ? 0 : offset, page, error)) {
    failed(error);
    return false;
  }
  if (!fromStart && !fromEnd && page.isEmpty()) return anchorAt(reported_ - 1);  // fewer records than counted
  if (fromEnd) {
    std::reverse(page.begin(), page.end());
    spare_ = std::exchange(window_, std::move(page));
    windowStart_ = reported_ - int(window_.size());
    endIsLast_ = true;
    startIsFirst_ = window_.size() < kPageSize;
    return true;
  }
  spare_ = std::exchange(window_, std::move(page));
  windowStart_ = fromStart ? 0 : offset;
  startIsFirst_ = fromStart;
  endIsLast_ = window_.size() < kPageSize;
  return true;
}

void GridModel::trimFront() const {
  const int excess = int(window_.size()) - kWindowPages * kPageSize;
  if (excess <= 0) return;
  const int drop = ((excess + kPageSize - 1) / kPageSize) * kPageSize;
  window_.remove(0, drop);
  windowStart_ += drop;
  startIsFirst_ = false;
}

void GridModel::trimBack() const {
  const int excess = int(window_.size()) - kWindowPages * kPageSize;
  if (excess <= 0) return;
  const int drop = ((excess + kPageSize - 1) / kPageSize) * kPageSize;
  window_.resize(window_.size() - drop);
  endIsLast_ = false;
}

QVariant GridModel::valueOf(const Row& row, int fieldIndex) const {
  const int k = cellOf_.value(fieldIndex, -1);
  if (k < 0) return {};
  return cellValue(row.cells, readFields_.size(), k, selection_->table().fieldAt(fieldIndex));
}

QVector<int> GridModel::fieldsToRead(const TableDef& table, const QVector<int>& shown, int sortIndex) {
  QVector<bool> wanted(table.fields.size(), false);
  for (int fi : shown)
    if (fi >= 0) wanted[fi] = true;
  if (sortIndex >= 0) wanted[sortIndex] = true;
  QVector<int> fields;
  for (int fi = 0; fi < wanted.size(); ++fi)
    if (wanted[fi]) fields << fi;
  return fields;
}

void GridModel::setReadFields(const QVector<int>& fields) {
  readFields_ = fields;
  cellOf_.fill(-1, selection_ ? selection_->table().fields.size() : 0);
  if (!fields.isEmpty()) cellOf_.resize(qMax<qsizetype>(cellOf_.size(), fields.back() + 1), -1);
  for (int k = 0; k < fields.size(); ++k) cellOf_[fields[k]] = k;
}

const GridModel::PageText& GridModel::pageText(const Select& page, int limit, int offset, const QVector<int>& fields) const {
  const SortOrder& order = page.order();
  const auto same = [&](const PageText& t) {
    return t.limit == limit && t.offset == offset && t.table == &page.table() && t.order.descending == order.descending &&
           t.order.field == order.field && t.order.text == order.text && t.order.numbered == order.numbered &&
           t.fields == fields && t.condition == page.condition().sql;
  };
  for (const PageText& t : pageTexts_)
    if (same(t)) return t;
  const TableDef& table = page.table();
  PageText made{&table, fields, page.condition().sql, order, limit, offset, {}, {}, QVector<int>(fields.size())};
  Select limited = page;
  made.text = limited.limit(limit, offset).sql();
  // Only the fields read are selected; the statement's columns after the row key are then those
  // fields in order (else the table's, every field at its own place).
  const int from = fields.size() < table.fields.size() ? int(made.text.indexOf(QStringLiteral(" FROM ") + quoteName(table.name))) : -1;
  if (from > 0) {
    QString head = QStringLiteral("SELECT ") + spell::rowKey();
    for (int fi : fields) head += QStringLiteral(", ") + quoteName(table.fieldAt(fi).name);
    made.text = head + made.text.mid(from);
    std::iota(made.column.begin(), made.column.end(), 1);
  } else {
    for (int k = 0; k < fields.size(); ++k) made.column[k] = fields[k] + 1;
  }
  made.kinds.reserve(fields.size());
  for (int fi : fields) made.kinds << table.fieldAt(fi).kind;
  if (pageTexts_.size() >= kPageTextsKept) pageTexts_.removeFirst();
  pageTexts_ << std::move(made);
  return pageTexts_.back();
}

bool GridModel::readRows(const Select& page, int limit, int offset, const QVector<int>& fields, QVector<Row>& rows,
                         QString& error) const {
  // A page is read by the engine column by column into the rows' cells; its statement stays
  // prepared for the next reading of the same text, and no lock stays held.
  const PageText& text = pageText(page, limit, offset, fields);
  rows.reserve(limit);
  StoreStatus read = EngineAccess::engine(*store_).readCells(page.table().database, statement_, text.text, page.binds(),
                                                             text.kinds, text.column, rows);
  store_->endWait();
  if (!read) {
    rows.clear();
    error = read.error().message;
    return false;
  }
  return true;
}

bool GridModel::readWholeRecord(qint64 rowKey, Row& row) const {
  const TableDef& table = selection_->table();
  // Kept prepared per table: preparing a statement of every field costs more than reading the record.
  if (wholeRecordTable_ != &table) {
    QString text = QStringLiteral("SELECT ") + spell::rowKey();
    for (const FieldDef& f : table.fields) text += QStringLiteral(", ") + quoteName(f.name);
    wholeRecordSql_ = text + QStringLiteral(" FROM %1 WHERE %2 = ?").arg(quoteName(table.name), spell::rowKey());
    wholeRecordTable_ = &table;
  }
  QVector<FieldKind> kinds;
  for (const FieldDef& f : table.fields) kinds << f.kind;
  QVector<int> column(kinds.size());
  std::iota(column.begin(), column.end(), 1);
  QVector<Row> found;
  StoreStatus read = EngineAccess::engine(*store_).readCells(table.database, wholeRecord_, wholeRecordSql_, {rowKey}, kinds, column, found);
  store_->endWait();
  if (!read || found.isEmpty()) return false;
  row = std::move(found[0]);
  return true;
}

}  // namespace quorvane
