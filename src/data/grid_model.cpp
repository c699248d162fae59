#include "data/grid_model.h"

#include <sqlite3.h>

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

#include "data/formats.h"
#include "data/sqlite_binding.h"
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

namespace {

// A row's cells: the end of each value (relative to the values, the top bit set for a NULL),
// then the values one after the other.
constexpr quint32 kNullBit = 0x80000000u;

struct Cell {
  const char* data = nullptr;
  qsizetype size = 0;
  bool null = true;
};

Cell cellAt(const QByteArray& cells, int count, int k) {
  const char* header = cells.constData();
  quint32 end, begin = 0;
  std::memcpy(&end, header + k * sizeof(quint32), sizeof end);
  if (k > 0) std::memcpy(&begin, header + (k - 1) * sizeof(quint32), sizeof begin);
  const bool null = end & kNullBit;
  end &= ~kNullBit;
  begin &= ~kNullBit;
  return {header + count * sizeof(quint32) + begin, qsizetype(end - begin), null};
}

// A cell as the screens see the field (the same values fromStored gives).
QVariant cellValue(const QByteArray& cells, int count, int k, const FieldDef& f) {
  const Cell c = cellAt(cells, count, k);
  switch (f.kind) {
    case FieldKind::Character:
    case FieldKind::Memo:
      return c.null ? QString() : QString::fromUtf8(c.data, c.size);
    case FieldKind::Numeric: {
      double d = 0.0;
      if (!c.null) std::memcpy(&d, c.data, sizeof d);
      return d;
    }
    case FieldKind::Date:
      return c.null ? QDate() : QDate::fromString(QLatin1StringView(c.data, c.size), Qt::ISODate);
    case FieldKind::Logical:
      return !c.null && c.data[0] != 0;
  }
  return {};
}

}  // namespace

// A count reads on a connection of its own. A small result is counted at once, within a fixed
// amount of the database's work; a larger one goes on counting on a thread of its own and its
// rows are announced when it is done, so the window never waits for a count.
struct GridModel::Counter {
  std::mutex busy;                    // held while the connection counts
  std::atomic<quint64> wanted{0};     // the reading whose count is wanted; others stop
  sqlite3* db = nullptr;
  QByteArray file;
  int busyWaitMs = 0;  // as long as the store waits for another workstation
  ~Counter() { sqlite3_close_v2(db); }
};

namespace {

// Work allowed to a count before it leaves the window for the counting thread: about a million
// index entries or a few milliseconds.
constexpr int kCountStep = 1000;
constexpr int kCountStepsAtOnce = 2000;
// A whole-table count is one step for the database (it cannot be stopped part way): tables with
// more rows than this (by rowid) are counted on the thread at once.
constexpr qint64 kCountAtOnceRows = 200000;

struct CountRun {
  GridModel::Counter* counter;
  quint64 generation;
  int stepsLeft;  // -1: no limit (on the thread)
};

int countProgress(void* p) {
  auto* run = static_cast<CountRun*>(p);
  if (run->counter->wanted.load() != run->generation) return 1;
  return run->stepsLeft >= 0 && run->stepsLeft-- == 0;
}

// Runs the count statement on the counter's connection; SQLITE_INTERRUPT when stopped.
int countOn(GridModel::Counter& c, const QByteArray& sql, const QVariantList& binds, CountRun& run, qint64& n) {
  if (!c.db) {
    if (sqlite3_open_v2(c.file.constData(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        !registerTextOrder(c.db)) {
      sqlite3_close_v2(std::exchange(c.db, nullptr));
      return SQLITE_CANTOPEN;
    }
    sqlite3_busy_timeout(c.db, c.busyWaitMs);
  }
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(c.db, sql.constData(), int(sql.size()), &st, nullptr);
  if (rc == SQLITE_OK) {
    for (int i = 0; i < binds.size(); ++i) bindValue(st, i + 1, binds[i]);
    sqlite3_progress_handler(c.db, kCountStep, countProgress, &run);
    rc = sqlite3_step(st);
    sqlite3_progress_handler(c.db, 0, nullptr, nullptr);
    if (rc == SQLITE_ROW) n = sqlite3_column_int64(st, 0), rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc;
}

// The largest rowid of a table, read by its end (one lookup).
qint64 largestRowid(sqlite3* h, const TableDef& table) {
  const QByteArray sql = QStringLiteral("SELECT max(rowid) FROM %1").arg(quoteName(table.name)).toUtf8();
  sqlite3_stmt* st = nullptr;
  qint64 n = 0;
  if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return n;
}

}  // namespace

GridModel::GridModel(std::shared_ptr<Store> store, QObject* parent)
    : QAbstractTableModel(parent), store_(std::move(store)) {}

sqlite3* GridModel::countConnection() const { return counter_ ? counter_->db : nullptr; }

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
  QVector<int> shown;
  for (const QString& f : fields.isEmpty() ? table.fieldNames() : fields) shown << table.indexOf(f);
  const int sortIndex = selection.order().field.isEmpty() ? -1 : table.indexOf(selection.order().field);
  const QVector<int> reading = fieldsToRead(table, shown, sortIndex);
  QVector<Row> first;
  QString error;
  Select page = selection;
  if (!readRows(page.limit(kPageSize), reading, first, error)) {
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
  sqlite3* h = store_->handle(table.database);
  const char* file = h ? sqlite3_db_filename(h, "main") : nullptr;
  if (!file || !*file) {
    // A database without a file (in memory) has no second connection: counted here.
    auto n = store_->count(*selection_);
    if (!n) return countFailedWith(n.error().message);
    return takeCount(n.value());
  }
  if (!counter_) {
    counter_ = std::make_shared<Counter>();
    counter_->file = file;
    counter_->busyWaitMs = store_->options().busyTimeoutMs;
  }
  counter_->wanted = generation_;
  const QByteArray sql = selection_->countSql().toUtf8();
  const QVariantList binds = selection_->binds();
  // At once when the result is small; a whole large table goes to the thread straight away.
  if (!selection_->condition().isEmpty() || largestRowid(h, table) <= kCountAtOnceRows) {
    CountRun run{counter_.get(), generation_, kCountStepsAtOnce};
    qint64 n = 0;
    int rc;
    {
      std::lock_guard lock(counter_->busy);
      rc = countOn(*counter_, sql, binds, run, n);
    }
    if (rc == SQLITE_OK) return takeCount(n);
    if (rc != SQLITE_INTERRUPT)
      return countFailedWith(store_->errorFor(rc, table.database).message);
  }
  std::thread([counter = counter_, sql, binds, g = generation_, model = QPointer<GridModel>(this)] {
    qint64 n = 0;
    int rc;
    {
      std::lock_guard lock(counter->busy);
      CountRun run{counter.get(), g, -1};
      rc = counter->wanted.load() == g ? countOn(*counter, sql, binds, run, n) : SQLITE_INTERRUPT;
    }
    if (rc == SQLITE_INTERRUPT) return;
    QMetaObject::invokeMethod(qApp, [model, g, n, rc] {
      if (!model || model->generation_ != g) return;
      if (rc == SQLITE_OK) model->takeCount(n);
      else model->countFailedWith(model->store_->errorFor(rc, model->selection_->table().database).message);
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

qint64 GridModel::rowidAt(int row) const {
  const Row* r = rowAt(row);
  return r ? r->rowid : -1;
}

Record GridModel::recordAt(int row) const {
  const Row* found = rowAt(row);
  if (!found) return {};
  const TableDef& table = selection_->table();
  Record r{{QStringLiteral("rowid"), found->rowid}};
  if (readFields_.size() < table.fields.size()) {
    // A grid that shows some of the fields holds only those: the whole record is read by its
    // rowid. When it cannot be read (gone meanwhile), the values the grid holds are given.
    if (Row whole; readWholeRecord(found->rowid, whole)) {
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

int GridModel::rowOfRowid(qint64 rowid) {
  if (!selection_) return -1;
  for (int i = 0; i < window_.size(); ++i)
    if (window_[i].rowid == rowid && windowStart_ + i >= 0 && windowStart_ + i < reported_) return windowStart_ + i;
  // Its place is the number of records before it in the selection's order; the window then
  // starts at the record itself.
  Select one = *selection_;
  QVector<Row> found;
  QString error;
  if (!readRows(one.where(rowidIs(rowid)).limit(1), found, error)) {
    failed(error);
    return -1;
  }
  if (found.isEmpty()) return -1;
  auto before = store_->count(selection_->reversed().afterRow(valueOf(found[0], sortIndex_), rowid));
  if (!before) {
    failed(before.error().message);
    return -1;
  }
  QVector<Row> page;
  Select from = afterRowOf(found[0], true);
  if (!readRows(from.limit(kPageSize), page, error)) {
    failed(error);
    return -1;
  }
  if (page.isEmpty()) return -1;
  window_ = std::move(page);
  windowStart_ = int(before.value());
  startIsFirst_ = windowStart_ == 0;
  endIsLast_ = window_.size() < kPageSize;
  settle();
  return rowOfRowid(rowid) == windowStart_ ? windowStart_ : -1;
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

void GridModel::scheduleSettle() const {
  if (settlePending_) return;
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
  return s.afterRow(valueOf(row, sortIndex_), row.rowid, inclusive);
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
  if (!readRows(afterRowOf(window_.back()).limit(kPageSize), page, error)) {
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
  s.afterRow(valueOf(window_.front(), sortIndex_), window_.front().rowid).limit(kPageSize);
  if (!readRows(s, page, error)) {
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
  QVector<Row> page;
  QString error;
  Select s = *selection_;
  const bool fromStart = row < kPageSize;
  const bool fromEnd = !fromStart && row >= reported_ - kPageSize;
  const int offset = row - row % kPageSize;
  if (fromStart) s.limit(kPageSize);
  else if (fromEnd) s = s.reversed().limit(kPageSize);
  else s.limit(kPageSize, offset);
  if (!readRows(s, page, error)) {
    failed(error);
    return false;
  }
  if (!fromStart && !fromEnd && page.isEmpty()) return anchorAt(reported_ - 1);  // fewer records than counted
  if (fromEnd) {
    std::reverse(page.begin(), page.end());
    window_ = std::move(page);
    windowStart_ = reported_ - int(window_.size());
    endIsLast_ = true;
    startIsFirst_ = window_.size() < kPageSize;
    return true;
  }
  window_ = std::move(page);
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

// Steps the statement to its end, each row's rowid from column 0 and its fields (indexes into
// the table) from the given columns; returns the last step's code.
int GridModel::collectRows(sqlite3_stmt* st, const TableDef& table, const QVector<int>& fields, const QVector<int>& column,
                           QVector<Row>& rows) {
  const int n = int(fields.size());
  const qsizetype headerSize = n * qsizetype(sizeof(quint32));
  QVarLengthArray<FieldKind, 64> kinds;
  for (int fi : fields) kinds.append(table.fieldAt(fi).kind);
  QVarLengthArray<const char*, 64> texts(n);
  QVarLengthArray<int, 64> sizes(n);
  QVarLengthArray<sqlite3_value*, 64> values(n);
  QVarLengthArray<bool, 64> nulls(n);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    // Each column is taken once as the statement's value and read from there: the column calls
    // would look the column up again for its type and for its value.
    qsizetype total = headerSize;
    for (int k = 0; k < n; ++k) {
      sqlite3_value* v = values[k] = sqlite3_column_value(st, column[k]);
      nulls[k] = sqlite3_value_type(v) == SQLITE_NULL;
      switch (kinds[k]) {
        case FieldKind::Numeric: sizes[k] = sizeof(double); break;
        case FieldKind::Logical: sizes[k] = 1; break;
        default:
          // The text first, then its length in bytes (the order SQLite asks for).
          texts[k] = reinterpret_cast<const char*>(sqlite3_value_text(v));
          sizes[k] = sqlite3_value_bytes(v);
      }
      total += sizes[k];
    }
    Row row{sqlite3_column_int64(st, 0), QByteArray(total, Qt::Uninitialized)};
    char* header = row.cells.data();
    char* out = header + headerSize;
    quint32 end = 0;
    for (int k = 0; k < n; ++k) {
      const bool null = nulls[k];
      switch (kinds[k]) {
        case FieldKind::Numeric: {
          const double d = null ? 0.0 : sqlite3_value_double(values[k]);
          std::memcpy(out + end, &d, sizeof d);
          break;
        }
        case FieldKind::Logical:
          out[end] = char(sqlite3_value_int(values[k]) != 0);
          break;
        default:
          if (sizes[k] > 0) std::memcpy(out + end, texts[k], size_t(sizes[k]));
      }
      end += quint32(sizes[k]);
      const quint32 mark = end | (null ? kNullBit : 0u);
      std::memcpy(header + k * sizeof(quint32), &mark, sizeof mark);
    }
    rows << std::move(row);
  }
  return rc;
}

bool GridModel::readRows(const Select& page, const QVector<int>& fields, QVector<Row>& rows, QString& error) const {
  // A page is read straight from the connection's SQLite handle: through Qt SQL every row would
  // cost a generic value per column and a map per record, several times the reading itself.
  // The statement is reset before returning, so no lock stays held; it stays prepared for the
  // next reading of the same text.
  const TableDef& table = page.table();
  sqlite3* h = store_->handle(table.database);
  // Only the fields read are selected; the statement's columns after the rowid are then those
  // fields in order (else the table's, every field at its own place).
  QString text = page.sql();
  QVector<int> column(fields.size());
  const int from = fields.size() < table.fields.size() ? int(text.indexOf(QStringLiteral(" FROM ") + quoteName(table.name))) : -1;
  if (from > 0) {
    QString head = QStringLiteral("SELECT rowid");
    for (int fi : fields) head += QStringLiteral(", ") + quoteName(table.fieldAt(fi).name);
    text = head + text.mid(from);
    std::iota(column.begin(), column.end(), 1);
  } else {
    for (int k = 0; k < fields.size(); ++k) column[k] = fields[k] + 1;
  }
  const QByteArray sql = text.toUtf8();
  int rc = SQLITE_OK;
  if (!statement_ || statementSql_ != sql || sqlite3_db_handle(statement_.get()) != h) {
    statement_.reset();
    sqlite3_stmt* prepared = nullptr;
    rc = sqlite3_prepare_v3(h, sql.constData(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    if (rc == SQLITE_OK) statement_.reset(prepared, sqlite3_finalize), statementSql_ = sql;
  }
  sqlite3_stmt* st = statement_.get();
  const auto finish = qScopeGuard([&] {
    if (st) sqlite3_reset(st), sqlite3_clear_bindings(st);
  });
  rows.clear();
  if (rc == SQLITE_OK) {
    const QVariantList binds = page.binds();
    for (int i = 0; i < binds.size(); ++i) bindValue(st, i + 1, binds[i]);
    rows.reserve(kPageSize);
    rc = collectRows(st, table, fields, column, rows);
  }
  store_->endWait();
  if (rc != SQLITE_DONE) {
    rows.clear();
    error = store_->errorFor(rc, table.database).message;
    return false;
  }
  return true;
}

bool GridModel::readWholeRecord(qint64 rowid, Row& row) const {
  const TableDef& table = selection_->table();
  sqlite3* h = store_->handle(table.database);
  // Prepared once per table and connection and kept reset between uses: preparing a statement
  // of every field costs more than reading the record, and a reset statement holds no lock.
  if (!wholeRecord_ || wholeRecordTable_ != &table || wholeRecordHandle_ != h) {
    wholeRecord_.reset();
    QString text = QStringLiteral("SELECT rowid");
    for (const FieldDef& f : table.fields) text += QStringLiteral(", ") + quoteName(f.name);
    text += QStringLiteral(" FROM %1 WHERE rowid = ?").arg(quoteName(table.name));
    const QByteArray sql = text.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(h, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
      sqlite3_finalize(st);
      return false;
    }
    wholeRecord_.reset(st);
    wholeRecordTable_ = &table;
    wholeRecordHandle_ = h;
  }
  sqlite3_stmt* st = wholeRecord_.get();
  const auto release = qScopeGuard([st] { sqlite3_reset(st); });
  sqlite3_bind_int64(st, 1, rowid);
  QVector<int> every(table.fields.size());
  std::iota(every.begin(), every.end(), 0);
  QVector<int> column(every.size());
  std::iota(column.begin(), column.end(), 1);
  QVector<Row> found;
  const int rc = collectRows(st, table, every, column, found);
  store_->endWait();
  if (rc != SQLITE_DONE || found.isEmpty()) return false;
  row = std::move(found[0]);
  return true;
}

void GridModel::Finalize::operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }

}  // namespace quorvane
