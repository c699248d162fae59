#pragma once
// Fair baselines: the statements an operation of the program ran, captured on the store's own
// handle (sqlite3_trace_v2), then run again with the C API alone. Each statement keeps its text
// and its parameters as the program bound them; one the program kept prepared across calls is
// kept prepared, one it prepared for the call is prepared for each replay. Each column is read by
// its type, and every replay checks that each statement gave the rows and values the program got.
#include <QByteArray>
#include <QVariantList>
#include <QVector>
#include <functional>

namespace benchmark {
class State;
}

struct sqlite3;
struct sqlite3_stmt;

namespace quorvane {
class GridModel;
}

namespace quorvane::bench {

// What a statement's rows come to: their number and a sum over each column read by its type
// (integers, doubles, text lengths), enough to tell a different result without hashing bytes.
struct RowDigest {
  qint64 rows = 0;
  qint64 integers = 0;
  double reals = 0.0;
  qint64 textBytes = 0;
  qint64 nulls = 0;
  bool operator==(const RowDigest&) const = default;
};

struct CapturedStatement {
  QByteArray sql;        // the text as prepared, with its parameters as ?
  QVariantList params;   // the values bound, by type (qint64, double, QByteArray text, null)
  bool kept = false;     // prepared before the operation ran and used again by it
  RowDigest expected;    // what the program's run gave
  sqlite3* on = nullptr; // the connection it ran on
  bool complete = true;  // stepped to its end (false: the program stopped after the rows it wanted)
  // A statement the operation prepared and then ran again (reset and bound anew, as a bulk
  // insert runs its row statement): the entry of its first run, whose prepared statement the
  // replay steps again; -1 otherwise. `again` marks that first run.
  int reuses = -1;
  bool again = false;
};

class StatementReplay {
 public:
  // Runs the operation once with the handle traced, recording what it ran. Statements that were
  // prepared on the handle before the call and not finalized by it count as kept prepared.
  static StatementReplay capture(sqlite3* handle, const std::function<void()>& operation) {
    return capture(QVector<sqlite3*>{handle}, operation);
  }
  // The same over several connections (the store's and a grid's count connection); a statement
  // is replayed on the connection it ran on.
  static StatementReplay capture(const QVector<sqlite3*>& handles, const std::function<void()>& operation);
  // Adds the statements of another captured operation (a replay of several calls in turn).
  void append(const StatementReplay& other) { statements_ += other.statements_; }

  // Runs every statement again on the connection it ran on; false when a statement fails or its
  // rows differ from the program's.
  bool run();
  const QVector<CapturedStatement>& statements() const { return statements_; }
  // One line per statement: kept, prepared per call or run again, its text (for the README and checks).
  QByteArray describe() const;
  ~StatementReplay();
  StatementReplay() = default;
  StatementReplay(StatementReplay&&) noexcept;
  StatementReplay& operator=(StatementReplay&&) noexcept;
  StatementReplay(const StatementReplay& other) : statements_(other.statements_) {}

 private:
  QVector<CapturedStatement> statements_;
  QVector<sqlite3_stmt*> prepared_;  // the kept statements, prepared on first replay
  void finalizeKept();
};

// The baseline loop: the replays run in turn on the handle, each checked; the benchmark fails
// when one gives other rows than the program got.
void replayInTurn(benchmark::State& state, QVector<StatementReplay>& replays);
// The connections a screen's grid reads on: the store's, and its count's once it has counted.
QVector<sqlite3*> connectionsOf(sqlite3* store, const QVector<const GridModel*>& grids);

// The values a statement's expanded text holds where its text has parameters.
QVariantList parametersOf(const QByteArray& sql, const QByteArray& expanded);
// Steps a prepared, bound statement (at most `most` rows) reading each column by its type.
RowDigest stepAll(sqlite3_stmt* st, qint64 most, int* rc = nullptr);

}  // namespace quorvane::bench
