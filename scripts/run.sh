#!/usr/bin/env bash
# Set-up and start: installs what is missing, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec "${BUILD_DIR:-build}/quorvane/quorvane"
