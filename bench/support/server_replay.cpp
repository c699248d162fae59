#include "support/server_replay.h"

#include <endian.h>

#include <QHash>
#include <QSet>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

// libpq itself, under the names the linker gives it when the calls are wrapped.
extern "C" {
PGresult* __real_PQexec(PGconn* conn, const char* query);
PGresult* __real_PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                              const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                              int resultFormat);
PGresult* __real_PQprepare(PGconn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes);
PGresult* __real_PQexecPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues,
                                const int* paramLengths, const int* paramFormats, int resultFormat);
int __real_PQsendQuery(PGconn* conn, const char* query);
int __real_PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                             const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                             int resultFormat);
int __real_PQsendPrepare(PGconn* conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes);
int __real_PQsendQueryPrepared(PGconn* conn, const char* stmtName, int nParams, const char* const* paramValues,
                               const int* paramLengths, const int* paramFormats, int resultFormat);
PGresult* __real_PQgetResult(PGconn* conn);
int __real_PQputCopyData(PGconn* conn, const char* buffer, int nbytes);
int __real_PQputCopyEnd(PGconn* conn, const char* errormsg);
}

namespace quorvane::bench {
namespace {

// Type identifiers of the server's built-in types (pg_type.dat).
enum : Oid { kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kDate = 1082, kNumeric = 1700 };

struct Recording {
  std::mutex lock;
  std::atomic<bool> on{false};
  QVector<PgCall>* calls = nullptr;
  QHash<PGconn*, int> pending;  // the call whose results a connection's PQgetResult brings
  QSet<QByteArray> prepared;    // names prepared during the operation
  QHash<QByteArray, QByteArray> texts;  // every statement prepared, by name (for describe())
};
Recording recording;

// Records a call while an operation is captured; the call's index, -1 otherwise.
int record(PgCall call, const char* const* values = nullptr, int n = 0) {
  if (!recording.on.load(std::memory_order_relaxed)) return -1;
  for (int i = 0; i < n; ++i) {
    const bool binary = !call.formats.empty() && call.formats[i] == 1;
    if (!values || !values[i]) call.values << QByteArray();
    else call.values << QByteArray(values[i], binary ? call.lengths[i] : int(std::strlen(values[i])));
  }
  std::lock_guard guard(recording.lock);
  if (call.kind == PgCall::Prepare) recording.prepared.insert(call.name);
  if (call.kind == PgCall::Prepared) {
    call.kept = !recording.prepared.contains(call.name);
    call.sql = recording.texts.value(call.name);
  }
  recording.calls->append(std::move(call));
  const int index = int(recording.calls->size() - 1);
  recording.pending.insert(recording.calls->last().on, index);
  return index;
}

PgCall callOf(PgCall::Kind kind, PGconn* conn, const char* name, const char* sql, int n, const Oid* types,
              const int* lengths, const int* formats, int resultFormat) {
  PgCall c;
  c.kind = kind;
  c.on = conn;
  if (name) c.name = name;
  if (sql) c.sql = sql;
  if (types) c.types.assign(types, types + n);
  if (lengths) c.lengths.assign(lengths, lengths + n);
  else c.lengths.assign(n, 0);
  if (formats) c.formats.assign(formats, formats + n);
  c.resultFormat = resultFormat;
  return c;
}

// A statement prepared outside a capture is run by its name in one: its text is kept for describe().
void rememberText(const char* name, const char* query) {
  std::lock_guard guard(recording.lock);
  if (name && query) recording.texts.insert(name, query);
}

PGresult* took(int index, PGresult* r) {
  if (index >= 0 && r) {
    std::lock_guard guard(recording.lock);
    (*recording.calls)[index].expected.add(r);
  }
  return r;
}

qint64 bigEndian(const char* v, int bytes) {
  if (bytes == 2) {
    qint16 x;
    std::memcpy(&x, v, 2);
    return qint16(be16toh(x));
  }
  if (bytes == 4) {
    qint32 x;
    std::memcpy(&x, v, 4);
    return qint32(be32toh(quint32(x)));
  }
  quint64 x;
  std::memcpy(&x, v, 8);
  return qint64(be64toh(x));
}

}  // namespace

void PgDigest::add(const PGresult* r) {
  status = PQcmdStatus(const_cast<PGresult*>(r));
  if (status.isEmpty()) status = PQresStatus(PQresultStatus(r));
  const int n = PQntuples(r), columns = PQnfields(r);
  rows += n;
  // Each column read by its type, as the engine's reader takes it: text as the bytes and their
  // length, figures and dates as numbers (binary in the server's byte order, or their text).
  for (int c = 0; c < columns; ++c) {
    const Oid type = PQftype(r, c);
    const bool binary = PQfformat(r, c) == 1;
    for (int row = 0; row < n; ++row) {
      if (PQgetisnull(r, row, c)) {
        ++nulls;
        continue;
      }
      const char* v = PQgetvalue(r, row, c);
      const int length = PQgetlength(r, row, c);
      switch (type) {
        case kInt2: case kInt4: case kInt8: case kDate:
          integers += binary ? bigEndian(v, length) : std::strtoll(v, nullptr, 10);
          break;
        case kBool:
          integers += binary ? v[0] : v[0] == 't';
          break;
        case kFloat8: case kFloat4: case kNumeric:
          if (binary && type == kFloat8) {
            const qint64 bits = bigEndian(v, 8);
            double d;
            std::memcpy(&d, &bits, 8);
            reals += d;
          } else if (!binary) {
            reals += std::strtod(v, nullptr);
          } else {
            textBytes += length;
          }
          break;
        default:
          textBytes += length;
      }
    }
  }
}

PgReplay PgReplay::capture(const std::function<void()>& operation) {
  PgReplay replay;
  {
    std::lock_guard guard(recording.lock);
    recording.calls = &replay.calls_;
    recording.pending.clear();
    recording.prepared.clear();
    recording.on = true;
  }
  operation();
  {
    std::lock_guard guard(recording.lock);
    recording.on = false;
    recording.calls = nullptr;
  }
  replay.renamePrepared();
  return replay;
}

// The engine names the statements it keeps prepared and deallocates one it no longer needs (a
// grid that turns from its first rows to its last swaps its page statement). The replay makes
// the same calls under names of its own: a statement prepared by the operation is prepared,
// run and deallocated under the replay's name; one deallocated by the operation but prepared
// before it stands for the statement that replaces it, so the replay deallocates its own
// replacement from the run before (prepared here once for the first run) and prepares it anew.
void PgReplay::renamePrepared() {
  static int replays = 0;
  const QByteArray prefix = "qv_replay_" + QByteArray::number(++replays) + "_";
  QSet<QByteArray> preparedHere;
  for (const PgCall& c : calls_)
    if (c.kind == PgCall::Prepare) preparedHere.insert(c.name);
  for (int k = 0; k < calls_.size(); ++k) {
    PgCall& c = calls_[k];
    if ((c.kind == PgCall::Prepare || c.kind == PgCall::Prepared) && preparedHere.contains(c.name)) c.name = prefix + c.name;
    if ((c.kind != PgCall::Query && c.kind != PgCall::Params) || !c.sql.startsWith("DEALLOCATE ")) continue;
    const QByteArray target = c.sql.mid(11).trimmed();
    if (preparedHere.contains(target)) {
      c.sql = "DEALLOCATE " + prefix + target;
      continue;
    }
    for (int next = k + 1; next < calls_.size(); ++next) {
      const PgCall& p = calls_[next];
      if (p.kind != PgCall::Prepare || p.on != c.on) continue;
      c.sql = "DEALLOCATE " + prefix + p.name;
      PQclear(__real_PQprepare(p.on, (prefix + p.name).constData(), p.sql.constData(), int(p.types.size()),
                               p.types.empty() ? nullptr : p.types.data()));
      break;
    }
  }
}

namespace {

// The results of one replayed call, all of them read and checked against the program's.
bool sameResults(const PgCall& c, PGresult* first) {
  PgDigest got;
  bool ok = true;
  auto take = [&](PGresult* r) {
    const ExecStatusType s = PQresultStatus(r);
    ok = ok && (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_COPY_IN || s == PGRES_SINGLE_TUPLE);
    got.add(r);
    PQclear(r);
  };
  if (first) take(first);
  // A COPY waits for its data; a statement's results end with a null result.
  if (!first || PQresultStatus(first) != PGRES_COPY_IN)
    while (PGresult* r = __real_PQgetResult(c.on)) take(r);
  // Row keys the server gives out anew (an insert's RETURNING) differ between runs: an insert is
  // checked by its rows and status.
  if (got.status.startsWith("INSERT")) got.integers = c.expected.integers;
  const bool same = ok && got == c.expected;
  if (!same && qEnvironmentVariableIsSet("QUORVANE_BENCH_DEBUG"))
    qWarning("%s: status %s/%s rows %lld/%lld ints %lld/%lld reals %f/%f text %lld/%lld nulls %lld/%lld", c.sql.left(200).constData(),
             got.status.constData(), c.expected.status.constData(), got.rows, c.expected.rows, got.integers, c.expected.integers,
             got.reals, c.expected.reals, got.textBytes, c.expected.textBytes, got.nulls, c.expected.nulls);
  return same;
}

}  // namespace

bool PgReplay::run() {
  if (values_.size() != size_t(calls_.size())) {
    values_.assign(calls_.size(), {});
    for (int k = 0; k < calls_.size(); ++k)
      for (const QByteArray& v : calls_[k].values) values_[k].push_back(v.isNull() ? nullptr : v.constData());
  }
  bool same = true;
  for (int k = 0; k < calls_.size() && same; ++k) {
    const PgCall& c = calls_[k];
    const int n = int(c.values.size());
    const char* const* values = values_[k].data();
    const int* formats = c.formats.empty() ? nullptr : c.formats.data();
    switch (c.kind) {
      case PgCall::Query:
        same = sameResults(c, __real_PQexec(c.on, c.sql.constData()));
        break;
      case PgCall::Params:
        same = sameResults(c, __real_PQexecParams(c.on, c.sql.constData(), n, c.types.empty() ? nullptr : c.types.data(),
                                                  values, c.lengths.data(), formats, c.resultFormat));
        break;
      case PgCall::Prepare:
        same = sameResults(c, __real_PQprepare(c.on, c.name.constData(), c.sql.constData(), int(c.types.size()),
                                               c.types.empty() ? nullptr : c.types.data()));
        break;
      case PgCall::Prepared:
        same = sameResults(c, __real_PQexecPrepared(c.on, c.name.constData(), n, values, c.lengths.data(), formats,
                                                    c.resultFormat));
        break;
      case PgCall::CopyData:
        same = __real_PQputCopyData(c.on, c.sql.constData(), int(c.sql.size())) == 1;
        break;
      case PgCall::CopyEnd:
        same = __real_PQputCopyEnd(c.on, nullptr) == 1 && sameResults(c, nullptr);
        break;
    }
  }
  return same;
}

QByteArray PgReplay::describe() const {
  static const char* kinds[] = {"query     ", "per call  ", "prepare   ", "", "copy data ", "copy end  "};
  QByteArray out;
  qint64 copied = 0;
  for (const PgCall& c : calls_) {
    if (c.kind == PgCall::CopyData) {
      copied += c.sql.size();
      continue;
    }
    if (copied) out += "copy data  " + QByteArray::number(copied) + " bytes\n";
    copied = 0;
    const char* kind = c.kind == PgCall::Prepared ? (c.kept ? "kept      " : "prepared  ") : kinds[c.kind];
    out += kind + (c.name.isEmpty() ? QByteArray() : c.name + ": ") + c.sql + "  [" + c.expected.status + ", " +
           QByteArray::number(c.expected.rows) + " rows]\n";
  }
  return out;
}

}  // namespace quorvane::bench

// The wrapped calls: each records itself while an operation is captured, then goes to libpq.
using quorvane::bench::PgCall;
using quorvane::bench::callOf;
using quorvane::bench::record;
using quorvane::bench::took;

extern "C" {

PGresult* __wrap_PQexec(PGconn* conn, const char* query) {
  const int k = record(callOf(PgCall::Query, conn, nullptr, query, 0, nullptr, nullptr, nullptr, 0));
  return took(k, __real_PQexec(conn, query));
}

PGresult* __wrap_PQexecParams(PGconn* conn, const char* command, int n, const Oid* types, const char* const* values,
                              const int* lengths, const int* formats, int resultFormat) {
  const int k = record(callOf(PgCall::Params, conn, nullptr, command, n, types, lengths, formats, resultFormat), values, n);
  return took(k, __real_PQexecParams(conn, command, n, types, values, lengths, formats, resultFormat));
}

PGresult* __wrap_PQprepare(PGconn* conn, const char* name, const char* query, int n, const Oid* types) {
  quorvane::bench::rememberText(name, query);
  const int k = record(callOf(PgCall::Prepare, conn, name, query, n, types, nullptr, nullptr, 0));
  return took(k, __real_PQprepare(conn, name, query, n, types));
}

PGresult* __wrap_PQexecPrepared(PGconn* conn, const char* name, int n, const char* const* values, const int* lengths,
                                const int* formats, int resultFormat) {
  const int k = record(callOf(PgCall::Prepared, conn, name, nullptr, n, nullptr, lengths, formats, resultFormat), values, n);
  return took(k, __real_PQexecPrepared(conn, name, n, values, lengths, formats, resultFormat));
}

int __wrap_PQsendQuery(PGconn* conn, const char* query) {
  record(callOf(PgCall::Query, conn, nullptr, query, 0, nullptr, nullptr, nullptr, 0));
  return __real_PQsendQuery(conn, query);
}

int __wrap_PQsendQueryParams(PGconn* conn, const char* command, int n, const Oid* types, const char* const* values,
                             const int* lengths, const int* formats, int resultFormat) {
  record(callOf(PgCall::Params, conn, nullptr, command, n, types, lengths, formats, resultFormat), values, n);
  return __real_PQsendQueryParams(conn, command, n, types, values, lengths, formats, resultFormat);
}

int __wrap_PQsendPrepare(PGconn* conn, const char* name, const char* query, int n, const Oid* types) {
  quorvane::bench::rememberText(name, query);
  record(callOf(PgCall::Prepare, conn, name, query, n, types, nullptr, nullptr, 0));
  return __real_PQsendPrepare(conn, name, query, n, types);
}

int __wrap_PQsendQueryPrepared(PGconn* conn, const char* name, int n, const char* const* values, const int* lengths,
                               const int* formats, int resultFormat) {
  record(callOf(PgCall::Prepared, conn, name, nullptr, n, nullptr, lengths, formats, resultFormat), values, n);
  return __real_PQsendQueryPrepared(conn, name, n, values, lengths, formats, resultFormat);
}

PGresult* __wrap_PQgetResult(PGconn* conn) {
  PGresult* r = __real_PQgetResult(conn);
  if (r && quorvane::bench::recording.on.load(std::memory_order_relaxed)) {
    int k = -1;
    {
      std::lock_guard guard(quorvane::bench::recording.lock);
      k = quorvane::bench::recording.pending.value(conn, -1);
    }
    took(k, r);
  }
  return r;
}

int __wrap_PQputCopyData(PGconn* conn, const char* buffer, int nbytes) {
  if (quorvane::bench::recording.on.load(std::memory_order_relaxed)) {
    PgCall c = callOf(PgCall::CopyData, conn, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0);
    c.sql = QByteArray(buffer, nbytes);
    // The data goes to the COPY's own call: its results stay with the statement that began it.
    std::lock_guard guard(quorvane::bench::recording.lock);
    quorvane::bench::recording.calls->append(std::move(c));
  }
  return __real_PQputCopyData(conn, buffer, nbytes);
}

int __wrap_PQputCopyEnd(PGconn* conn, const char* errormsg) {
  record(callOf(PgCall::CopyEnd, conn, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0));
  return __real_PQputCopyEnd(conn, errormsg);
}

}  // extern "C"
