#pragma once
// The current record of a table or of a selection of it, shared by the windows of one screen
// (entry window, browse window, navigation group). It remembers the current record by its
// row key and steps by keyset ("the next record after this one"), so every step costs the same
// on a table of a thousand records as on one of a million.
#include <QObject>
#include <optional>

#include "data/query.h"
#include "data/record.h"
#include "data/store_error.h"

namespace quorvane {

class Store;

class RecordCursor : public QObject {
  Q_OBJECT
 public:
  RecordCursor(Store& store, const TableDef& table, QObject* parent = nullptr);

  // The records moved through: those matching the condition, in stored order or, with an
  // order field, in the program's text order of that field (ties in stored order).
  // Nothing is current afterwards.
  void setSelection(const Condition& where, const QString& orderField = {});
  // The same, formed again while keeping the place: the current record stays current when it
  // still belongs to the selection, else the one after its old place, else the last, else none.
  StoreStatus reselect(const Condition& where, const QString& orderField = {});
  const TableDef& table() const { return table_; }
  const Condition& condition() const { return where_; }

  enum class Step { Moved, AtStart, AtEnd };
  // First / last record; false when there is none (nothing is current then).
  StoreResult<bool> first();
  StoreResult<bool> last();
  // One record on; at the end the current record stays and AtEnd is returned.
  StoreResult<Step> next();
  // One record back; at the start the current record stays and AtStart is returned.
  StoreResult<Step> previous();

  bool hasCurrent() const { return current_.has_value(); }
  qint64 currentRowKey() const { return current_ ? current_->value(kRowKey).toLongLong() : -1; }
  // The current record as last read (nullopt when nothing is current).
  const std::optional<Record>& current() const { return current_; }
  // Reads the current record again (another screen or workstation may have changed it). A
  // record that has gone meanwhile leaves its position: the cursor moves on to the record after
  // it, or to the last one, or to nothing.
  StoreStatus reload();
  // Makes the record with this row key current (when it belongs to the selection).
  StoreResult<bool> moveToRowKey(qint64 rowKey);
  void clear();

 signals:
  void moved();

 private:
  // The selection in the order moved through, or the other way round.
  Select ordered(bool descending) const;
  // The records beyond r in the order moved through: after it, or before it.
  Select beyond(const Record& r, bool forward) const;
  StoreResult<bool> take(const Select& selection);
  // Moving through a generated key: by its number, not by its text.
  bool byNumber() const;

  Store& store_;
  const TableDef& table_;
  Condition where_;
  QString orderField_;
  std::optional<Record> current_;
};

}  // namespace quorvane
