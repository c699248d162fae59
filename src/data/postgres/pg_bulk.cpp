/*
 * Gathers rows as COPY text and moves them to the server in batches. insertRow appends the bound
 * row; once 8 MiB is gathered, or when finish is called, flush copies the text into a temporary
 * table and runs one INSERT ... SELECT from it. That table is made at the first flush, emptied
 * after each batch and dropped by finish. A caller binds, calls insertRow for each row and must
 * end with finish, which sends the last partial batch.
 */
#include "data/postgres/pg_bulk.h"

#include <atomic>
#include <charconv>

#include "data/postgres/pg_engine.h"
#include "data/postgres/pg_statement.h"
#include "data/query.h"

namespace quorvane::postgres {
namespace {

// A batch sent at once; bounds the memory a generation holds.
constexpr qsizetype kBatchBytes = 8 << 20;
constexpr int kAnalyzeAfterRows = 1000;

// A value in COPY's text form: \N for NULL, bytes (a sort key) in bytea's hex form, texts with
// the backslash, tab and line ends escaped (appendCopyEscaped).
QByteArray copyText(const QVariant& v) {
  bool binary = false;
  const QByteArray data = serverText(v, binary);
  if (data.isNull()) return QByteArrayLiteral("\\N");
  // COPY undoes one level of backslashes, so the doubled one reaches bytea as \x: bytes 01 ff are
  // written \\x01ff.
  if (binary) return QByteArrayLiteral("\\\\x") + data.toHex();
  QByteArray out;
  out.reserve(data.size());
  appendCopyEscaped(out, data);
  return out;
}

}  // namespace

void appendCopyEscaped(QByteArray& out, const QByteArray& text) {
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

StoreResult<std::unique_ptr<PgBulkInsert>> PgBulkInsert::parse(PgEngine& engine, Database db, const QString& sql) {
  static const QString head = QStringLiteral("INSERT INTO ");
  const qsizetype open = sql.indexOf(QLatin1String(" ("));
  const qsizetype values = sql.indexOf(QLatin1String(") VALUES ("));
  // The search starts just past the 10 characters of ") VALUES (", and the first ")" ends the
  // list, so the list may hold no parentheses. For INSERT INTO "t" ("a", "b") VALUES (?, ?) ON
  // CONFLICT DO NOTHING the count is 2 and the tail keeps its leading space.
  const qsizetype close = values < 0 ? -1 : sql.indexOf(QLatin1Char(')'), values + 10);
  if (!sql.startsWith(head) || open < 0 || values < open || close < 0)
    return StoreError{StoreError::Kind::Other, QStringLiteral("程序错误：批量写入的语句无法用于数据库服务器。")};
  const QString table = sql.mid(head.size(), open - head.size());
  const QString columns = sql.mid(open + 2, values - open - 2);
  const int count = int(sql.mid(values, close - values).count(QLatin1Char('?')));
  return std::unique_ptr<PgBulkInsert>(new PgBulkInsert(engine, db, table, columns, sql.mid(close + 1), count));
}

PgBulkInsert::PgBulkInsert(PgEngine& engine, Database db, QString table, QString columns, QString tail, int count)
    : engine_(engine), db_(db), table_(std::move(table)), columns_(std::move(columns)), tail_(std::move(tail)), row_(count) {
  // Outer quotes removed and doubled ones halved, since analyze quotes the name again.
  name_ = table_.mid(1, table_.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
  static std::atomic<int> serial{0};
  temporary_ = QStringLiteral("qv_bulk_%1").arg(++serial);
}

PgBulkInsert::~PgBulkInsert() = default;  // the temporary table goes with finish() or the transaction

void PgBulkInsert::bind(int column, const QVariant& stored) {
  // Columns count from 1. A value stays until bound again, so a column left unbound repeats the
  // previous row's value.
  if (column >= 1 && column <= row_.size()) row_[column - 1] = copyText(stored);
}

StoreResult<int> PgBulkInsert::insertRow() {
  for (qsizetype c = 0; c < row_.size(); ++c) {
    if (c > 0) gathered_ += '\t';
    gathered_ += row_[c].isNull() ? QByteArrayLiteral("\\N") : row_[c];
  }
  gathered_ += '\n';
  ++rows_;
  // 0 here means the row is only gathered; its count comes with the batch that sends it.
  if (gathered_.size() < kBatchBytes) return 0;
  auto n = flush();
  if (n) inserted_ += n.value();
  return n;
}

StoreStatus PgBulkInsert::runText(const QString& sql) {
  const QByteArray text = sql.toUtf8();
  auto r = engine_.execute(db_, false, [&](Link& l) { return l.runPlain(text.constData()); });
  if (!r) return r.error();
  return done();
}

StoreResult<int> PgBulkInsert::flush() {
  if (rows_ == 0) return 0;
  const QString temporary = quoteName(temporary_);
  if (!made_) {
    // The table's columns of the statement, and the order the rows came in.
    if (StoreStatus s = runText(QStringLiteral("CREATE TEMPORARY TABLE %1 AS SELECT %2 FROM %3 WITH NO DATA").arg(temporary, columns_, table_)); !s)
      return s.error();
    // COPY does not name this column, so the server numbers the rows as they arrive. The INSERT
    // sorts by it, so that of two rows with one key the earlier is tried first.
    if (StoreStatus s = runText(QStringLiteral("ALTER TABLE %1 ADD COLUMN qv_order bigint GENERATED ALWAYS AS IDENTITY").arg(temporary)); !s)
      return s.error();
    made_ = true;
  }
  const QByteArray copy = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(temporary, columns_).toUtf8();
  auto copied = engine_.execute(db_, false, [&](Link& l) {
    Result started = l.runPlain(copy.constData());
    if (!started || PQresultStatus(started.get()) != PGRES_COPY_IN) return started;
    const bool sent = PQputCopyData(l.get(), gathered_.constData(), int(gathered_.size())) == 1;
    // The COPY must be ended even after a failed send; the message makes the server reject it.
    if (PQputCopyEnd(l.get(), sent ? nullptr : "the rows could not be sent") != 1) return Result(nullptr, PQclear);
    return l.awaitResult();
  });
  gathered_.clear();
  rows_ = 0;
  if (!copied) return copied.error();
  const QByteArray insert = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY qv_order%4")
                                .arg(table_, columns_, temporary, tail_)
                                .toUtf8();
  auto inserted = engine_.execute(db_, false, [&](Link& l) { return l.runPlain(insert.constData()); });
  if (!inserted) return inserted.error();
  // Counts rows really inserted: 1000 sent with 3 passed over gives "997".
  const char* n = PQcmdTuples(inserted.value().get());
  int count = 0;
  std::from_chars(n, n + qstrlen(n), count);
  // Otherwise the next batch would insert these rows again.
  if (StoreStatus s = runText(QStringLiteral("TRUNCATE %1").arg(temporary)); !s) return s.error();
  return count;
}

// Returns the last batch's count only; the total is this plus what the insertRow calls returned.
StoreResult<int> PgBulkInsert::finish() {
  auto n = flush();
  if (!n) return n;
  inserted_ += n.value();
  if (made_) {
    if (StoreStatus s = runText(QStringLiteral("DROP TABLE %1").arg(quoteName(temporary_))); !s) return s.error();
    made_ = false;
  }
  // A generation changes a table's size at once: the server plans its lookups for the new size.
  if (inserted_ >= kAnalyzeAfterRows)
    if (StoreStatus s = engine_.analyze(db_, name_); !s) return s.error();
  return n;
}

}  // namespace quorvane::postgres
