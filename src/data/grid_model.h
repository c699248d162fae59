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

namespace quorvane {

class Store;

class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit GridModel(std::shared_ptr<Store> store, QObject* parent = nullptr);

  // Shows a selection; columns are the given fields (all fields of the table by default),
  // headed by the field names unless headers are given.
  void setSelection(const Select& selection, const QStringList& fields = {}, const QStringList& headers = {});
  // Reads the selection again from the first row (a new reading of the table).
  void refresh();
  void clear();

  const Select* selection() const { return selection_ ? &*selection_ : nullptr; }
  qint64 rowidAt(int row) const;
  Record recordAt(int row) const;
  // Row of the record with this rowid, fetching further pages while needed; -1 if absent.
  int rowOfRowid(qint64 rowid);
  QString fieldAt(int column) const { return fields_.value(column); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent = {}) const override;
  void fetchMore(const QModelIndex& parent = {}) override;

  static constexpr int kPageSize = 256;

 signals:
  // A page could not be read (for example the database was busy); rows shown so far stay.
  void readFailed(const QString& message);

 private:
  // One record of the grid: its rowid and its stored values read for display, in field order.
  struct Row {
    qint64 rowid = -1;
    QVector<QVariant> values;
  };
  QVector<Row> readPage();

  std::shared_ptr<Store> store_;
  std::optional<Select> selection_;
  QStringList fields_, headers_;
  QVector<int> fieldIndex_;
  QVector<Row> rows_;
  bool atEnd_ = true;
  bool fetching_ = false;
};

// The text a grid shows for a stored value of a field.
QString displayText(const FieldDef& field, const QVariant& value);

}  // namespace quorvane
