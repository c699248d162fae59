#include "forms/common/record_cursor.h"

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

StoreResult<std::optional<Record>> RecordCursor::fetch(const Condition& position, bool descending) const {
  Select s(table_);
  s.where(where_ && position);
  if (orderField_.isEmpty()) s.orderByRowid(descending);
  else if (byNumber()) s.orderByKey(orderField_, descending);
  else s.orderByText(orderField_, descending);
  return store_.first(s);
}

// The records beyond r in the order moved through: after it, or before it.
Condition RecordCursor::beyond(const Record& r, bool forward) const {
  const QString cmp = forward ? QStringLiteral(">") : QStringLiteral("<");
  const QVariant rowid = r.value(QStringLiteral("rowid"));
  if (orderField_.isEmpty()) return raw(QStringLiteral("rowid %1 ?").arg(cmp), {rowid});
  const QString v = r.value(orderField_).toString();
  if (byNumber()) {
    // Generated numbers by their number (P99999 before P100000), as the key's (length, key) order.
    const QString key = QStringLiteral("(length(%1), %1)").arg(quoteName(orderField_));
    return raw(QStringLiteral("(%1 %2 (length(?), ?) OR (%1 = (length(?), ?) AND rowid %2 ?))").arg(key, cmp),
               {v, v, v, v, rowid}, {orderField_});
  }
  // "f >= v AND (f > v OR rowid > r)": the first part starts the step at v on the field's
  // text-order index instead of reading it from its beginning.
  return raw(QStringLiteral("(%1 COLLATE STROKE %2= ? AND (%1 COLLATE STROKE %2 ? OR rowid %2 ?))").arg(quoteName(orderField_), cmp),
             {v, v, rowid}, {orderField_});
}

bool RecordCursor::byNumber() const { return table_.numberedKey && orderField_ == table_.key; }

// Makes the record found at the position current; false (current unchanged) when there is none.
StoreResult<bool> RecordCursor::take(const Condition& position, bool descending) {
  auto r = fetch(position, descending);
  if (!r) return r.error();
  if (!r.value()) return false;
  current_ = r.value();
  emit moved();
  return true;
}

StoreResult<bool> RecordCursor::first() {
  auto r = take({}, false);
  if (r.ok() && !r.value()) clear();
  return r;
}

StoreResult<bool> RecordCursor::last() {
  auto r = take({}, true);
  if (r.ok() && !r.value()) clear();
  return r;
}

StoreResult<RecordCursor::Step> RecordCursor::next() {
  if (!current_) {
    auto r = first();
    if (!r) return r.error();
    return r.value() ? Step::Moved : Step::AtEnd;
  }
  auto r = take(beyond(*current_, true), false);
  if (!r) return r.error();
  return r.value() ? Step::Moved : Step::AtEnd;
}

StoreResult<RecordCursor::Step> RecordCursor::previous() {
  if (!current_) return Step::AtStart;
  auto r = take(beyond(*current_, false), true);
  if (!r) return r.error();
  return r.value() ? Step::Moved : Step::AtStart;
}

StoreResult<bool> RecordCursor::moveToRowid(qint64 rowid) {
  return take(rowidIs(rowid), false);
}

StoreStatus RecordCursor::reload() {
  if (!current_) return done();
  const Record old = *current_;
  auto same = moveToRowid(currentRowid());
  if (!same) return same.error();
  if (same.value()) return done();
  // The record is gone: the one after its old place, else the last, else nothing.
  auto onward = take(beyond(old, true), false);
  if (!onward) return onward.error();
  if (onward.value()) return done();
  auto end = last();
  if (!end) return end.error();
  return done();
}

}  // namespace quorvane
