#pragma once
// The engine behind a store, for the tests and benchmarks of the engine itself (query plans,
// raw connections; see tests/support/sqlite_access.h and bench/support). The program's layers
// never include this: they work through the store's calls.
#include "data/engine.h"

namespace quorvane {

class Store;

struct EngineAccess {
  static Engine& engine(const Store& store);
};

}  // namespace quorvane
