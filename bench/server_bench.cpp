// The operations a user waits for, on both engines side by side at 1,000,000 water charges: the
// first rows of a grid, the jump to its last row, its count, a keyed search, the next number,
// the generation of 88,209 houses and an owner save. Each runs through the program's store (on
// the two files, then on the database server) and, in turn with it in every iteration, as the
// same statements run directly: captured from the program's own run and replayed with sqlite3 on
// the files and with libpq on the server (support/statement_replay.h, support/server_replay.h).
// The benchmark's time is the program's; the counters give the direct time and the ratio.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "data/grid_model.h"
#include "data/store.h"
#include "registers/houses.h"
#include "registers/owners.h"
#include "support/bench_support.h"
#include "support/engine_access.h"
#include "support/server_cluster.h"
#include "support/server_fixtures.h"
#include "support/server_replay.h"
#include "support/statement_replay.h"

using namespace quorvane;
using namespace quorvane::bench;

namespace {

// 1,000,000 unless QUORVANE_BENCH_CHARGES says otherwise (a quick look at a smaller table).
int charges() {
  static const int n = qEnvironmentVariableIsSet("QUORVANE_BENCH_CHARGES") ? qEnvironmentVariableIntValue("QUORVANE_BENCH_CHARGES")
                                                                            : 1000000;
  return n;
}

// One engine's store, and the direct baseline of an operation on it.
struct Side {
  std::shared_ptr<Store> store;
  bool server = false;

  // The number of the first or the last charge in stored order (the files' folder has seen
  // charges deleted and put back by other benchmarks, so it is read, not assumed).
  QString chargeAt(bool last) const {
    auto r = store->first(Select("tabsmoney").orderByRowKey(last));
    if (!r || !r.value()) qFatal("no charges");
    return r.value()->value("水表编号").toString();
  }

  // Captures what the operation runs now; the call returned runs the same statements again with
  // the engine's own library and tells whether they gave what the program got.
  std::function<bool()> direct(const std::function<void()>& operation, const QVector<const GridModel*>& grids = {}) const {
    const bool show = qEnvironmentVariableIsSet("QUORVANE_BENCH_STATEMENTS");
    if (server) {
      auto replay = std::make_shared<PgReplay>(PgReplay::capture(operation));
      if (show) qInfo("%s", replay->describe().left(4000).constData());
      return [replay] { return !replay->calls().isEmpty() && replay->run(); };
    }
    auto replay = std::make_shared<StatementReplay>(
        StatementReplay::capture(connectionsOf(rawHandle(*store, Database::Main), grids), operation));
    if (show) qInfo("%s", replay->describe().left(4000).constData());
    return [replay] { return !replay->statements().isEmpty() && replay->run(); };
  }
};

// The charges database of each engine, made once per run.
Side chargesSide(bool server) {
  static QString folders[2];
  QString& folder = folders[server];
  if (folder.isEmpty()) folder = server ? serverChargesFolder(charges()) : filesChargesFolder(charges());
  return {openStore(folder), server};
}

// The program's operation and its direct baseline timed in turn in every iteration (which goes
// first alternates), each after its `before` step and followed by `checkAfter`, both untimed.
// The benchmark's time is the program's; every check must hold.
void sideBySide(benchmark::State& state, const std::function<bool()>& program, const std::function<bool()>& direct,
                const std::function<void()>& before = {}, const std::function<void()>& beforeDirect = {},
                const std::function<bool()>& checkAfter = {}) {
  qint64 programNs = 0, directNs = 0;
  QElapsedTimer timer;
  bool directFirst = false;
  for (auto _ : state) {
    qint64 took = 0;
    for (int turn = 0; turn < 2; ++turn) {
      const bool isDirect = (turn == 0) == directFirst;
      if (const auto& step = isDirect ? beforeDirect : before) step();
      timer.start();
      const bool ok = isDirect ? direct() : program();
      const qint64 ns = timer.nsecsElapsed();
      if (!ok || (checkAfter && !checkAfter())) {
        state.SkipWithError(isDirect ? "a statement gave other results than in the program" : "the program's result is wrong");
        return;
      }
      (isDirect ? directNs : programNs) += ns;
      if (!isDirect) took = ns;
    }
    directFirst = !directFirst;
    state.SetIterationTime(double(took) / 1e9);
  }
  const double n = double(state.iterations());
  state.counters["program_us"] = double(programNs) / 1000.0 / n;
  state.counters["direct_us"] = double(directNs) / 1000.0 / n;
  state.counters["ratio"] = directNs ? double(programNs) / double(directNs) : 0.0;
}

void FirstRows(benchmark::State& state, bool server) {
  const Side s = chargesSide(server);
  const QString first = s.chargeAt(false);
  auto open = [&] {
    GridModel model(s.store);
    // A small table is counted at once; a large one shows its first page before its count.
    return model.setSelection(Select("tabsmoney")) &&
           (model.rowCount() == GridModel::kPageSize || model.rowCount() == charges()) && model.index(0, 0).data().toString() == first;
  };
  open();  // statements the engine keeps prepared are made here, as at a screen's first opening
  sideBySide(state, open, s.direct([&] { open(); }));
}

// A grid opened and counted once; before each jump (timer stopped) it goes back to its first row.
void JumpToEnd(benchmark::State& state, bool server) {
  const Side s = chargesSide(server);
  GridModel model(s.store);
  model.setSelection(Select("tabsmoney"));
  waitForCount(model);
  const QString first = s.chargeAt(false), last = s.chargeAt(true);
  auto jump = [&] { return model.rowCount() == charges() && model.index(model.rowCount() - 1, 0).data().toString() == last; };
  auto back = [&] {
    if (model.index(0, 0).data().toString() != first) qFatal("wrong first row");
    QCoreApplication::processEvents();
  };
  back();
  jump();
  back();
  auto direct = s.direct([&] { jump(); }, {&model});
  sideBySide(state, jump, direct, back, back);
}

// The count the grid queues after its first page, until the grid reports the whole result.
void Count(benchmark::State& state, bool server) {
  const Side s = chargesSide(server);
  GridModel model(s.store);
  model.setSelection(Select("tabsmoney"));
  waitForCount(model);  // the grid's count connection is opened here
  auto reopen = [&] { model.setSelection(Select("tabsmoney")); };
  auto count = [&] {
    waitForCount(model);
    return model.counted() && model.rowCount() == charges();
  };
  reopen();
  auto direct = s.direct([&] { count(); }, {&model});
  sideBySide(state, count, direct, reopen);
}

// A keyed "=" on the house (房间编号), as a query screen searches: the first page and the count.
void KeyedSearch(benchmark::State& state, bool server) {
  const Side s = chargesSide(server);
  GridModel model(s.store);
  const Select found = Select("tabsmoney").where(queryCondition("房间编号", QueryOp::Equal, QueryStyle::Keyed, "花园小区7号楼1007"));
  const int matches = (charges() - 7) / 3000 + 1;  // the charges i with i % 3000 == 7
  const QString first = s.store->first(found).value()->value("水表编号").toString();
  auto search = [&] {
    model.setSelection(found);
    waitForCount(model);
    return model.counted() && model.rowCount() == matches && model.index(0, 0).data().toString() == first;
  };
  search();
  sideBySide(state, search, s.direct([&] { search(); }, {&model}));
}

void NextNumber(benchmark::State& state, bool server) {
  const Side s = chargesSide(server);
  const QString expected = chargeNumber(charges() + 1);
  auto next = [&] {
    auto number = s.store->nextNumber(tableDef("tabsmoney"), "SB");
    return number && number.value() == expected;
  };
  next();
  sideBySide(state, next, s.direct([&] { next(); }));
}

// The owner of the fixture's house saved again with a changed phone number: the owner
// overwritten, the house marked, the head of the household kept in step, in one transaction.
void OwnerSave(benchmark::State& state, bool server) {
  const Side s = chargesSide(server);
  auto found = owners::byCode(*s.store, ownerHouse());
  if (!found || !found.value()) return state.SkipWithError("no owner to save");
  Record owner = *found.value();
  owner.remove(kRowKey);
  int phone = 0;
  QString expected;  // the phone number the last save wrote
  auto save = [&] {
    expected = QString::number(88880000 + (phone++ % 2));
    owner.insert(owners::kPhone, expected);
    auto saved = owners::save(*s.store, owner);
    return saved && saved.value().saved == owners::Saved::Changed;
  };
  save();
  auto replay = s.direct([&] { save(); });
  const QString captured = expected;
  auto direct = [&] {
    expected = captured;
    return replay();
  };
  auto stored = [&] {
    auto o = owners::byCode(*s.store, ownerHouse());
    return o && o.value() && o.value()->value(owners::kPhone).toString() == expected;
  };
  sideBySide(state, save, direct, {}, {}, stored);
}

// 9 units of 99 floors of 99 houses (88,209) generated into an empty house register; the
// register is emptied before each generation, timer stopped.
void Generation(benchmark::State& state, bool server) {
  const QString folder = emptyFolder(server ? QStringLiteral("generation") : QStringLiteral("generation-files"), server);
  const Side s{openStore(folder), server};
  const QVector<Record> houses = houses::generated({.estate = QStringLiteral("花园小区"), .building = QStringLiteral("1号楼"),
                                                    .firstUnit = 1, .lastUnit = 9, .floors = 99, .perFloor = 99, .shared = {}});
  if (houses.size() != 88209) return state.SkipWithError("not 88,209 houses");
  PGconn* admin = nullptr;  // the server's register is emptied by TRUNCATE, the files' by the store
  if (server) admin = PQconnectdb(connectionOf(folder).toUtf8().constData());
  auto empty = [&] {
    if (admin) PQclear(PQexec(admin, "TRUNCATE quorvane.tabfwinfo"));
    else (void)s.store->remove("tabfwinfo", {});
    if (s.store->count(Select("tabfwinfo")).value() != 0) qFatal("the house register is not empty");
  };
  auto generate = [&] {
    auto inserted = s.store->insertMissing("tabfwinfo", houses);
    return inserted && inserted.value() == houses.size();
  };
  auto allThere = [&] { return s.store->count(Select("tabfwinfo")).value() == houses.size(); };
  empty();
  generate();
  empty();
  auto direct = s.direct([&] { generate(); });
  sideBySide(state, generate, direct, empty, empty, allThere);
  state.counters["houses"] = double(houses.size());
  PQfinish(admin);
}

void registerBoth(const char* name, void (*run)(benchmark::State&, bool), benchmark::TimeUnit unit, int iterations = 0) {
  for (bool server : {false, true}) {
    auto* b = benchmark::RegisterBenchmark((QByteArray(name) + (server ? "/server" : "/files")).constData(),
                                           [run, server](benchmark::State& state) { run(state, server); });
    b->UseManualTime()->Unit(unit);
    if (iterations) b->Iterations(iterations);
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerBoth("FirstRows", FirstRows, benchmark::kMicrosecond);
  registerBoth("JumpToEnd", JumpToEnd, benchmark::kMicrosecond);
  registerBoth("Count", Count, benchmark::kMillisecond);
  registerBoth("KeyedSearch", KeyedSearch, benchmark::kMicrosecond);
  registerBoth("NextNumber", NextNumber, benchmark::kMicrosecond);
  registerBoth("OwnerSave", OwnerSave, benchmark::kMicrosecond);
  registerBoth("Generation", Generation, benchmark::kMillisecond, 5);
  return runBenchmarks(argc, argv);
}
