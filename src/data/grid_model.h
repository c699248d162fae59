#pragma once
// A read-only grid model over a whole table or a selection. It fetches rows page by page as
// the view scrolls, and every page's statement is finished at once, so an open grid never
// holds a lock that would keep another workstation from writing.
#include <QAbstractTableModel>
#include <QStringList>
#include <memory>
#include <optional>

#include "data/query.h"
#include "data/record.h"
#include "data/row_cells.h"

namespace quorvane {

class Store;
class KeptStatement;
class SeparateCount;

class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit GridModel(std::shared_ptr<Store> store, QObject* parent = nullptr);
  ~GridModel() override;

  // Shows a selection; columns are the given fields (all fields of the table by default),
  // headed by the field names unless headers are given. The first page is read at once; the
  // result is counted by the database just after, and the grid then reports every row of it.
  // A first page that cannot be read is reported (readFailed) and the grid stays as it was;
  // returns whether the selection is shown.
  bool setSelection(const Select& selection, const QStringList& fields = {}, const QStringList& headers = {});
  // Reads the selection again from the first row (a new reading of the table).
  bool refresh();
  void clear();
  // After a failed read nothing is read again until this is called (the grid calls it when the
  // user scrolls), so one failure gives one message.
  void retry();

  const Select* selection() const { return selection_ ? &*selection_ : nullptr; }
  // The record at a row, read from the database when the row is not in memory (-1 / empty
  // when it cannot be read).
  qint64 rowKeyAt(int row) const;
  Record recordAt(int row) const;
  // The stored value of one field of the record at a row: as read with the row when the grid
  // reads that field (no statement), else from the whole record read now (invalid when it
  // cannot be read).
  QVariant valueAt(int row, const QString& field) const;
  // Row of the record with this row key in the result (its position found by the database); -1
  // if it is not in the result.
  int rowOfRowKey(qint64 rowKey);
  QString fieldAt(int column) const { return fields_.value(column); }
  // Whether the whole result has been counted (the row count is then the whole result).
  bool counted() const { return counted_; }
  // The connection the count reads on, once a count has run (nullptr before): benchmarks trace it.
  const SeparateCount* countConnection() const;

  // The text a cell of a character column shows, as the stored UTF-8 held with its row (valid
  // until the grid reads again): a column sized to its texts measures them without forming each
  // text. nullopt for other columns and for a row that cannot be read.
  std::optional<QByteArrayView> storedTextAt(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent = {}) const override;
  void fetchMore(const QModelIndex& parent = {}) override;

  // The count's own read-only connection: counting a large result neither holds the window nor
  // pushes the pages the grid reads out of its connection's cache. Shared with the counting thread.
  struct Counter;

  static constexpr int kPageSize = 256;
  // Rows kept in memory at most: the pages around where the user looks.
  static constexpr int kWindowPages = 16;

 signals:
  // A page could not be read (for example the database was busy); rows shown so far stay.
  void readFailed(const QString& message);

 private:
  // One record of the grid: its row key and the stored values of the fields read, kept as the
  // database gave them (data/row_cells.h).
  using Row = CellRow;
  // Reads at most `limit` rows of a selection from the offset with the given fields (indexes into
  // the table, read in this order); on failure returns false with the message.
  bool readRows(const Select& page, int limit, int offset, const QVector<int>& fields, QVector<Row>& rows, QString& error) const;
  bool readRows(const Select& page, int limit, int offset, QVector<Row>& rows, QString& error) const {
    return readRows(page, limit, offset, readFields_, rows, error);
  }
  bool readRows(const Select& page, int limit, QVector<Row>& rows, QString& error) const { return readRows(page, limit, 0, rows, error); }
  // The text of a page statement, formed once for its shape: a refill with other values (another
  // building's records) or the next page repeats the text of one read before with other values
  // bound, so neither the statement's text nor its columns are formed again.
  struct PageText {
    const TableDef* table;
    QVector<int> fields;
    QString condition;
    SortOrder order;
    int limit, offset;
    QString text;
    QVector<FieldKind> kinds;
    QVector<int> column;  // the statement's column of each field read
  };
  static constexpr int kPageTextsKept = 8;
  const PageText& pageText(const Select& page, int limit, int offset, const QVector<int>& fields) const;
  // Every field of the record with this row key, read now; false when it is not there or cannot be read.
  bool readWholeRecord(qint64 rowKey, Row& row) const;
  // The stored value of a table field held in the row (invalid when it was not read).
  QVariant valueOf(const Row& row, int fieldIndex) const;
  // The fields a grid reads: those it shows and the sort field, or every field when it shows all.
  static QVector<int> fieldsToRead(const TableDef& table, const QVector<int>& shown, int sortIndex);
  void setReadFields(const QVector<int>& fields);
  // Takes the selection, its columns and headers (shown: the columns' field indexes).
  void adopt(const Select& selection, const QStringList& fields, const QStringList& headers, const QVector<int>& shown,
             int sortIndex, const QVector<int>& reading);
  // Brings the row into the window of rows held in memory; false when it could not be read.
  bool load(int row) const;
  bool extendForward() const;
  bool extendBackward() const;
  bool anchorAt(int row) const;
  void trimFront() const;
  void trimBack() const;
  Select afterRowOf(const Row& row, bool inclusive = false) const;
  void failed(const QString& message) const;
  // Makes the reported rows agree with what the window has found (the first or last row of the
  // result at another position than reported); changes rows, so never runs inside data().
  void settle();
  // Whether the window has found the first or last row at another place than reported.
  bool unsettled() const;
  void scheduleSettle() const;
  void countResult();
  // Takes the count of the result (read now or by the counting thread) into the reported rows.
  void takeCount(qint64 n);
  void countFailedWith(const QString& message);
  const Row* rowAt(int row) const;
  int windowEnd() const { return windowStart_ + int(window_.size()); }

  std::shared_ptr<Store> store_;
  // The page statement read last, kept prepared: a search or a page repeats its text.
  mutable std::unique_ptr<KeptStatement> statement_;
  mutable QVector<PageText> pageTexts_;  // the shapes read last, the oldest first
  std::optional<Select> selection_;
  QStringList fields_, headers_;
  QVector<int> fieldIndex_;
  QVector<int> readFields_;  // table fields read for each row, in cell order
  QVector<int> cellOf_;      // for each table field its cell in a row, -1 when not read
  int sortIndex_ = -1;  // field index of the sort field, -1 for stored order
  int reported_ = 0;    // rows reported to the views
  bool counted_ = false;
  quint64 generation_ = 0;  // a new reading makes queued work of the old one void
  // Consecutive rows of the result, each page read from the row before it (or after it), so the
  // window never skips or doubles a record whatever other workstations change meanwhile.
  mutable QVector<Row> window_;
  mutable QVector<Row> spare_;  // the rows of the window a jump let go, read into by the next jump
  mutable int windowStart_ = 0;  // reported position of window_[0]
  mutable bool startIsFirst_ = false, endIsLast_ = true;
  mutable bool failed_ = false, settlePending_ = false, countFailed_ = false;
  bool fetching_ = false;
  // The statement reading a whole record by its row key, for the table it was made for.
  mutable std::unique_ptr<KeptStatement> wholeRecord_;
  mutable QString wholeRecordSql_;
  mutable const TableDef* wholeRecordTable_ = nullptr;
  std::shared_ptr<Counter> counter_;
};

// The text a grid shows for a stored value of a field.
QString displayText(const FieldDef& field, const QVariant& value);

}  // namespace quorvane
