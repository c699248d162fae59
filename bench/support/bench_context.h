#pragma once
// A running program's context for benchmarks that drive a screen: every question is answered
// Yes and every other box is passed over, so the timing is the screen's own work.
#include <memory>

#include "shell/core/app_context.h"

namespace quorvane::bench {

std::unique_ptr<AppContext> benchContext(const QString& programFolder);

}  // namespace quorvane::bench
