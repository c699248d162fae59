#!/usr/bin/env bash
# Set-up and start: installs what is missing, builds and starts the program.
#   scripts/run.sh          the program on its own database (build/quorvane/database)
#   scripts/run.sh --demo   the program on a demo office of its own (build/demo/, made once),
#                           leaving the real database alone
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
if [ "${1:-}" = "--demo" ]; then
  # A copy of the program folder whose database/ holds the demo office.
  DEMO_DIR="$BUILD_DIR/demo"
  mkdir -p "$DEMO_DIR/database"
  cp -f "$BUILD_DIR/quorvane/quorvane" "$BUILD_DIR/quorvane/quorvane-admin" "$DEMO_DIR/"
  rm -rf "$DEMO_DIR/images" && cp -r "$BUILD_DIR/quorvane/images" "$DEMO_DIR/images"
  if [ ! -s "$DEMO_DIR/database/quorvane.db" ]; then
    "$DEMO_DIR/quorvane-admin" demo "$DEMO_DIR/database"
  fi
  exec "$DEMO_DIR/quorvane"
fi
exec "$BUILD_DIR/quorvane/quorvane"
