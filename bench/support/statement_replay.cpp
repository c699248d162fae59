#include "statement_replay.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QHash>
#include <cctype>
#include <mutex>
#include <vector>

#include "data/grid_model.h"
#include "engine_access.h"
#include <cstring>

namespace quorvane::bench {
namespace {

struct Tracing {
  // Prepared before the operation: their text and how often they had run. A statement made during
  // the operation may take the memory of one finalized by it; its text or its run count tells.
  QHash<sqlite3_stmt*, std::pair<QByteArray, int>> before;
  QHash<sqlite3_stmt*, int> current;   // the statement each handle is running now
  // Statements prepared during the operation, by the entry of their first run. (One finalized
  // and prepared anew with the same text in the same memory counts as run again: the replay
  // then prepares it once where the program prepared it twice.)
  QHash<sqlite3_stmt*, int> preparedHere;
  QVector<CapturedStatement>* out = nullptr;
  sqlite3* on = nullptr;
  std::mutex* lock = nullptr;  // a grid counts on a thread of its own
};

void addRow(RowDigest& d, sqlite3_stmt* st) {
  ++d.rows;
  const int n = sqlite3_column_count(st);
  // Each column taken once as the statement's value and read by its type, as the grid reads it.
  for (int c = 0; c < n; ++c) {
    sqlite3_value* v = sqlite3_column_value(st, c);
    switch (sqlite3_value_type(v)) {
      case SQLITE_INTEGER: d.integers += sqlite3_value_int64(v); break;
      case SQLITE_FLOAT: d.reals += sqlite3_value_double(v); break;
      case SQLITE_NULL: ++d.nulls; break;
      default:
        // Text as the program takes it: the pointer, then its length in bytes.
        sqlite3_value_text(v);
        d.textBytes += sqlite3_value_bytes(v);
    }
  }
}

int traced(unsigned event, void* context, void* p, void* x) {
  auto* t = static_cast<Tracing*>(context);
  auto* st = static_cast<sqlite3_stmt*>(p);
  std::lock_guard guard(*t->lock);
  if (event == SQLITE_TRACE_STMT) {
    const char* text = static_cast<const char*>(x);
    if (text && text[0] == '-' && text[1] == '-') return 0;  // a trigger's part of the statement
    CapturedStatement s;
    s.sql = sqlite3_sql(st);
    char* expanded = sqlite3_expanded_sql(st);
    s.params = parametersOf(s.sql, QByteArray(expanded));
    sqlite3_free(expanded);
    const auto known = t->before.constFind(st);
    s.on = t->on;
    s.kept = known != t->before.cend() && known->first == s.sql && sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0) >= known->second;
    const int index = int(t->out->size());
    if (!s.kept) {
      if (auto first = t->preparedHere.constFind(st); first != t->preparedHere.cend() && (*t->out)[*first].sql == s.sql) {
        s.reuses = *first;
        (*t->out)[*first].again = true;
      } else {
        t->preparedHere.insert(st, index);
      }
    }
    t->current.insert(st, index);
    t->out->append(s);
  } else if (event == SQLITE_TRACE_PROFILE) {
    // The statement ended (reset or finalized): it was stepped to its end when it says so.
    if (auto i = t->current.constFind(st); i != t->current.cend()) {
      (*t->out)[*i].complete = !sqlite3_stmt_busy(st);
      t->current.erase(i);
    }
  } else if (event == SQLITE_TRACE_ROW) {
    if (auto i = t->current.constFind(st); i != t->current.cend()) addRow((*t->out)[*i].expected, st);
  }
  return 0;
}

// The literal at the start of text (as sqlite3_expanded_sql writes it); advances past it.
QVariant literalAt(const QByteArray& text, qsizetype& i) {
  if (text.mid(i, 4) == "NULL") {
    i += 4;
    return QVariant(QMetaType::fromType<QByteArray>());
  }
  if (text[i] == '\'') {
    QByteArray value;
    for (++i; i < text.size(); ++i) {
      if (text[i] == '\'') {
        if (i + 1 < text.size() && text[i + 1] == '\'') {
          value += '\'';
          ++i;
          continue;
        }
        ++i;
        break;
      }
      value += text[i];
    }
    return value;
  }
  const qsizetype start = i;
  while (i < text.size() && (std::isdigit(uchar(text[i])) || strchr("+-.eE", text[i]))) ++i;
  const QByteArray number = text.mid(start, i - start);
  if (number.contains('.') || number.contains('e') || number.contains('E')) return number.toDouble();
  return number.toLongLong();
}

}  // namespace

QVariantList parametersOf(const QByteArray& sql, const QByteArray& expanded) {
  // Both texts are the same outside the parameters; quoted parts of the statement are skipped.
  QVariantList params;
  qsizetype i = 0, j = 0;
  while (i < sql.size() && j < expanded.size()) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      const qsizetype end = sql.indexOf(c, i + 1);
      const qsizetype n = (end < 0 ? sql.size() : end + 1) - i;
      i += n;
      j += n;
    } else if (c == '?' || ((c == ':' || c == '@' || c == '$') && i + 1 < sql.size() && (std::isalnum(uchar(sql[i + 1])) || sql[i + 1] == '_'))) {
      // ?, ?N, :name, @name or $name (Qt SQL binds by name)
      ++i;
      while (i < sql.size() && (std::isalnum(uchar(sql[i])) || sql[i] == '_')) ++i;
      params << literalAt(expanded, j);
    } else {
      ++i;
      ++j;
    }
  }
  return params;
}

RowDigest stepAll(sqlite3_stmt* st, qint64 most, int* rc) {
  RowDigest d;
  int code = SQLITE_DONE;
  while (d.rows < most && (code = sqlite3_step(st)) == SQLITE_ROW) addRow(d, st);
  if (rc) *rc = code;
  return d;
}

StatementReplay StatementReplay::capture(const QVector<sqlite3*>& handles, const std::function<void()>& operation) {
  StatementReplay replay;
  std::mutex lock;
  std::vector<Tracing> tracing(handles.size());
  for (qsizetype k = 0; k < handles.size(); ++k) {
    Tracing& t = tracing[k];
    t.out = &replay.statements_;
    t.on = handles[k];
    t.lock = &lock;
    for (sqlite3_stmt* s = sqlite3_next_stmt(t.on, nullptr); s; s = sqlite3_next_stmt(t.on, s))
      t.before.insert(s, {QByteArray(sqlite3_sql(s)), qMax(1, sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 0))});
    sqlite3_trace_v2(t.on, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE, traced, &t);
  }
  operation();
  for (sqlite3* h : handles) sqlite3_trace_v2(h, 0, nullptr, nullptr);
  return replay;
}

QVector<sqlite3*> connectionsOf(sqlite3* store, const QVector<const GridModel*>& grids) {
  QVector<sqlite3*> handles{store};
  for (const GridModel* g : grids)
    if (sqlite3* c = countHandle(*g); c && !handles.contains(c)) handles << c;
  return handles;
}

namespace {
void bindAll(sqlite3_stmt* st, const QVariantList& params) {
  for (int k = 0; k < params.size(); ++k) {
    const QVariant& v = params[k];
    if (v.isNull()) sqlite3_bind_null(st, k + 1);
    else if (v.typeId() == QMetaType::LongLong) sqlite3_bind_int64(st, k + 1, v.toLongLong());
    else if (v.typeId() == QMetaType::Double) sqlite3_bind_double(st, k + 1, v.toDouble());
    else {
      const QByteArray& text = *static_cast<const QByteArray*>(v.constData());
      sqlite3_bind_text(st, k + 1, text.constData(), int(text.size()), SQLITE_STATIC);
    }
  }
}
}  // namespace

bool StatementReplay::run() {
  if (prepared_.size() != statements_.size()) {
    finalizeKept();
    prepared_.fill(nullptr, statements_.size());
  }
  bool same = true;
  QHash<int, sqlite3_stmt*> again;  // statements prepared in this run that it steps again
  for (int k = 0; k < statements_.size(); ++k) {
    const CapturedStatement& s = statements_[k];
    sqlite3_stmt* st = s.kept ? prepared_[k] : again.value(s.reuses, nullptr);
    if (!st && sqlite3_prepare_v3(s.on, s.sql.constData(), int(s.sql.size()), s.kept ? SQLITE_PREPARE_PERSISTENT : 0, &st,
                                  nullptr) != SQLITE_OK) {
      same = false;
      break;
    }
    bindAll(st, s.params);
    // As many rows as the program stepped (a lookup of the first row stops there).
    int rc = SQLITE_OK;
    const RowDigest got = stepAll(st, s.expected.rows + (s.complete ? 1 : 0), &rc);
    const bool ok = (rc == SQLITE_DONE || rc == SQLITE_ROW) && got == s.expected;
    if (!ok && qEnvironmentVariableIsSet("QUORVANE_BENCH_DEBUG"))
      qWarning("%s: rc %d rows %lld/%lld ints %lld/%lld reals %f/%f text %lld/%lld nulls %lld/%lld", s.sql.constData(), rc,
               got.rows, s.expected.rows, got.integers, s.expected.integers, got.reals, s.expected.reals, got.textBytes,
               s.expected.textBytes, got.nulls, s.expected.nulls);
    same = same && ok;
    if (s.kept) {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
      prepared_[k] = st;
    } else if (s.again || s.reuses >= 0) {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
      if (s.again) again.insert(k, st);
    } else {
      sqlite3_finalize(st);
    }
  }
  for (sqlite3_stmt* st : again) sqlite3_finalize(st);
  return same;
}

QByteArray StatementReplay::describe() const {
  QByteArray out;
  for (const CapturedStatement& s : statements_)
    out += (s.kept ? "kept      " : s.reuses >= 0 ? "again     " : "per call  ") + s.sql + "  [" + QByteArray::number(s.expected.rows) + " rows]\n";
  return out;
}

void replayInTurn(benchmark::State& state, QVector<StatementReplay>& replays) {
  if (replays.isEmpty() || replays[0].statements().isEmpty()) return state.SkipWithError("no statements captured");
  qsizetype i = 0;
  for (auto _ : state) {
    if (!replays[i++ % replays.size()].run()) {
      state.SkipWithError("a statement gave other rows than in the program");
      break;
    }
  }
  state.counters["statements"] = double(replays[0].statements().size());
}

void StatementReplay::finalizeKept() {
  for (sqlite3_stmt* st : prepared_) sqlite3_finalize(st);
  prepared_.clear();
}

StatementReplay::~StatementReplay() { finalizeKept(); }
StatementReplay::StatementReplay(StatementReplay&& o) noexcept
    : statements_(std::move(o.statements_)), prepared_(std::exchange(o.prepared_, {})) {}
StatementReplay& StatementReplay::operator=(StatementReplay&& o) noexcept {
  finalizeKept();
  statements_ = std::move(o.statements_);
  prepared_ = std::exchange(o.prepared_, {});
  return *this;
}

}  // namespace quorvane::bench
