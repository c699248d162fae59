#pragma once
// Fair baselines on the server: the libpq calls an operation of the program made, captured as it
// ran, then made again with libpq alone on the connections they were made on. The benchmark
// program is linked with the libpq calls wrapped (-Wl,--wrap, see bench/CMakeLists.txt), so the
// capture sees each statement as the engine rendered and sent it: its text, its parameter types,
// values and formats, the result format, and whether it ran a statement prepared before the
// operation (kept prepared: the replay runs it by its name too) or one prepared or parsed for the
// call (the replay does the same). A statement the engine sent without waiting
// (PQsendQueryParams and friends) is replayed by the waiting call of the same name; COPY data
// goes as it went. Each result's columns are read by their type, and every replay checks that
// each statement gave the rows, values and command status the program got.
#include <libpq-fe.h>

#include <QByteArray>
#include <QVector>
#include <functional>
#include <vector>

#include "support/statement_replay.h"

namespace quorvane::bench {

// What results come to: their rows and sums as on the files (statement_replay.h), and the last
// result's status ("SELECT 256", "UPDATE 1", "PGRES_COPY_IN").
struct PgDigest : RowDigest {
  QByteArray status;
  bool operator==(const PgDigest&) const = default;
  void add(const PGresult* r);
};

struct PgCall {
  enum Kind { Query, Params, Prepare, Prepared, CopyData, CopyEnd };
  Kind kind = Query;
  PGconn* on = nullptr;
  QByteArray name;  // the prepared statement's
  QByteArray sql;   // the text sent (COPY data for CopyData)
  std::vector<Oid> types;
  QVector<QByteArray> values;  // a null QByteArray is SQL NULL
  std::vector<int> lengths, formats;
  int resultFormat = 0;
  bool kept = false;  // runs a statement prepared before the operation
  PgDigest expected;
};

class PgReplay {
 public:
  // Runs the operation once with the libpq calls recorded (on every connection, any thread).
  static PgReplay capture(const std::function<void()>& operation);
  // Makes every call again; false when one fails or gives other results than the program got.
  bool run();
  const QVector<PgCall>& calls() const { return calls_; }
  // The statements, one a line: kept or made for the call, the text, its rows.
  QByteArray describe() const;
  // The statements of another capture after these (a replay of several operations in turn).
  void append(const PgReplay& other) { calls_ += other.calls_; }

 private:
  // Statements the operation prepared get names of the replay's own, so the replay can make
  // them again while the program's stay; see the definition.
  void renamePrepared();
  QVector<PgCall> calls_;
  std::vector<std::vector<const char*>> values_;  // the parameter pointers, made at the first run
};

}  // namespace quorvane::bench
