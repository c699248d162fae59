#!/usr/bin/env bash
# Set-up and tests: installs what is missing, builds and runs every test headless; then builds
# the same tests in Debug (asserts live) with AddressSanitizer and UndefinedBehaviorSanitizer
# into a folder of their own and runs them again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"$(nproc)"

SANITIZE_DIR=${SANITIZE_BUILD_DIR:-build-asan}
cmake -S . -B "$SANITIZE_DIR" -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON -DQUORVANE_BENCH=OFF >/dev/null
cmake --build "$SANITIZE_DIR" -j"$(nproc)"
ctest --test-dir "$SANITIZE_DIR" --output-on-failure -j"$(nproc)"
