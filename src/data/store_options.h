#pragma once
// How the store is opened (its own header, so that a layer may name the options without the
// whole store).

namespace quorvane {

struct StoreOptions {
  int busyTimeoutMs = 5000;  // how long a write waits for another workstation
};

}  // namespace quorvane
