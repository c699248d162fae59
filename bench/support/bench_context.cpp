/*
 * Builds the context a benchmark drives: the folder-only overload creates the database folder,
 * opens its store and passes it to the other overload, which adds recording dialogs and a clock.
 */
#include "bench_context.h"

#include <QDir>

#include "bench_support.h"

namespace quorvane::bench {

std::unique_ptr<AppContext> benchContext(const QString& programFolder) {
  QDir().mkpath(programFolder + QStringLiteral("/database"));
  return benchContext(programFolder, openStore(programFolder + QStringLiteral("/database")));
}

std::unique_ptr<AppContext> benchContext(const QString& programFolder, std::shared_ptr<Store> store) {
  return std::make_unique<AppContext>(programFolder, std::move(store), std::make_unique<BenchDialogs>(),
                                      std::make_unique<Clock>());
}

// The cast is unchecked, so ctx must come from benchContext.
BenchDialogs& dialogsOf(AppContext& ctx) { return static_cast<BenchDialogs&>(ctx.dialogs()); }

}  // namespace quorvane::bench
