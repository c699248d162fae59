#pragma once
// Generation's inserts on the server: the rows are gathered and sent with COPY into a temporary
// table of the same columns, then inserted from there in the order given, each whose key is
// taken passed over (the statement's own ON CONFLICT). The rows inserted are counted per batch.
#include <QByteArray>
#include <QVector>
#include <memory>

#include "data/engine.h"

namespace quorvane::postgres {

class PgEngine;

// Appends a text in COPY's text form: backslash, tab, line feed and carriage return escaped.
void appendCopyEscaped(QByteArray& out, const QByteArray& text);

class PgBulkInsert final : public BulkInsert {
 public:
  // From the store's insert statement: INSERT INTO "t" (columns) VALUES (?, ...) ON CONFLICT ...
  static StoreResult<std::unique_ptr<PgBulkInsert>> parse(PgEngine& engine, Database db, const QString& sql);
  ~PgBulkInsert() override;
  void bind(int column, const QVariant& stored) override;
  StoreResult<int> insertRow() override;
  StoreResult<int> finish() override;

 private:
  PgBulkInsert(PgEngine& engine, Database db, QString table, QString columns, QString tail, int count);
  StoreResult<int> flush();
  StoreStatus runText(const QString& sql);

  PgEngine& engine_;
  Database db_;
  QString table_, columns_, tail_;  // as written (quoted); tail: what follows VALUES (...), the passing over of taken keys
  QString name_;                    // the table's name
  QString temporary_;
  bool made_ = false;
  QVector<QByteArray> row_;  // each column's value as COPY's text has it
  QByteArray gathered_;
  int rows_ = 0;      // gathered, not sent yet
  int inserted_ = 0;  // by the batches sent
};

}  // namespace quorvane::postgres
