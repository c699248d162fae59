#include "forms/record_editor/record_cursor.h"

#include "data/store.h"

namespace quorvane {

RecordCursor::RecordCursor(Store& store, const TableDef& table, QObject* parent)
    : QObject(parent), store_(store), table_(table) {}

void RecordCursor::setSelection(const Condition& where, const QString& orderField) {
  where_ = where;
  orderField_ = orderField;
  clear();
}

StoreStatus RecordCursor::reselect(const Condition& where, const QString& orderField) {
  where_ = where;
  orderField_ = orderField;
  if (!current_) return done();
  return reload();
}

void RecordCursor::clear() {
  current_.reset();
  emit moved();
}

Select RecordCursor::ordered(bool descending) const {
  Select s(table_);
  s.where(where_);
  if (orderField_.isEmpty()) s.orderByRowKey(descending);
  else if (byNumber()) s.orderByKey(orderField_, descending);
  else s.orderByText(orderField_, descending);
  return s;
}

// The step a grid's page takes from its last row: along the order's index from r on, so a step
// never reads the selection from its beginning.
Select RecordCursor::beyond(const Record& r, bool forward) const {
  Select s = ordered(!forward);
  s.afterRow(r.value(orderField_).toString(), r.value(kRowKey).toLongLong());
  return s;
}

bool RecordCursor::byNumber() const { return table_.numberedKey && orderField_ == table_.key; }

// Makes the record found at the position current; false (current unchanged) when there is none.
StoreResult<bool> RecordCursor::take(const Select& selection) {
  auto r = store_.first(selection);
  if (!r) return r.error();
  if (!r.value()) return false;
  current_ = r.value();
  emit moved();
  return true;
}

StoreResult<bool> RecordCursor::first() {
  auto r = take(ordered(false));
  if (r.ok() && !r.value()) clear();
  return r;
}

StoreResult<bool> RecordCursor::last() {
  auto r = take(ordered(true));
  if (r.ok() && !r.value()) clear();
  return r;
}

StoreResult<RecordCursor::Step> RecordCursor::next() {
  if (!current_) {
    auto r = first();
    if (!r) return r.error();
    return r.value() ? Step::Moved : Step::AtEnd;
  }
  auto r = take(beyond(*current_, true));
  if (!r) return r.error();
  return r.value() ? Step::Moved : Step::AtEnd;
}

StoreResult<RecordCursor::Step> RecordCursor::previous() {
  if (!current_) return Step::AtStart;
  auto r = take(beyond(*current_, false));
  if (!r) return r.error();
  return r.value() ? Step::Moved : Step::AtStart;
}

StoreResult<bool> RecordCursor::moveToRowKey(qint64 rowKey) {
  Select s = ordered(false);
  return take(s.where(rowKeyIs(rowKey)));
}

StoreStatus RecordCursor::reload() {
  if (!current_) return done();
  const Record old = *current_;
  auto same = moveToRowKey(currentRowKey());
  if (!same) return same.error();
  if (same.value()) return done();
  // The record is gone: the one after its old place, else the last, else nothing.
  auto onward = take(beyond(old, true));
  if (!onward) return onward.error();
  if (onward.value()) return done();
  auto end = last();
  if (!end) return end.error();
  return done();
}

}  // namespace quorvane
