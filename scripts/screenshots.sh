#!/usr/bin/env bash
# Pictures of the main screens on the demo office, for the README: the program runs under a
# private X server (Xvfb) with a window manager (openbox) at 1600x1000, is driven with xdotool
# as a user drives it (keys, clicks on the desktop's fixed places) and photographed with
# ImageMagick's import into docs/screenshots/. Each picture starts the program afresh on a copy
# of the demo office, so no picture depends on the one before and the demo stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
[ -x "$BUILD_DIR/quorvane/quorvane-admin" ] || bash scripts/build.sh
OUT=docs/screenshots
mkdir -p "$OUT"

WORK=$(mktemp -d)
DISPLAY_NUMBER=${SCREENSHOT_DISPLAY:-97}
export DISPLAY=":$DISPLAY_NUMBER"
Xvfb "$DISPLAY" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
PROGRAM=""
cleanup() {
  [ -n "$PROGRAM" ] && kill "$PROGRAM" 2>/dev/null || true
  [ -n "${OPENBOX:-}" ] && kill "$OPENBOX" 2>/dev/null || true
  kill "$XVFB" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
OPENBOX=$!
sleep 1

# The demo office, made once into a program folder of its own.
DEMO="$WORK/office"
mkdir -p "$DEMO/database"
cp "$BUILD_DIR/quorvane/quorvane" "$DEMO/"
cp -r "$BUILD_DIR/quorvane/images" "$DEMO/images"
"$BUILD_DIR/quorvane/quorvane-admin" demo "$DEMO/database" >/dev/null
cp -r "$DEMO/database" "$WORK/demo-database"

click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.6}"; }
double() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1; sleep "${3:-1.5}"; }
keys() { xdotool key --delay 120 "$@"; sleep 0.5; }
type_text() { xdotool type --delay 60 "$1"; sleep 0.4; }

# Starts the program on a fresh copy of the demo office and logs in as the system administrator.
start() {
  [ -n "$PROGRAM" ] && { kill "$PROGRAM" 2>/dev/null || true; wait "$PROGRAM" 2>/dev/null || true; }
  rm -rf "$DEMO/database" && cp -r "$WORK/demo-database" "$DEMO/database"
  QT_QPA_PLATFORM=xcb "$DEMO/quorvane" >/dev/null 2>&1 &
  PROGRAM=$!
  sleep 2.5
  keys space          # past the welcome screen
  sleep 1
  type_text 123456    # the demo password; the system administrator is chosen already
  click 851 702 2     # 登 陆
}
shot() { import -window root "$OUT/$1.png"; echo "$OUT/$1.png"; }

# The desktop's department buttons and the first row of its screen list (1600x1000).
DEPT_X=(66 159 253)
dept() { click "${DEPT_X[$2]}" $((190 + 62 * $1)); }  # row, column of the button
ROW_X=80
item() { double "$ROW_X" $((359 + 18 * ($1 - 1))) "${2:-2}"; }

start; shot 01-desktop
start; dept 0 0; item 4; shot 02-estates
# The screens that open on an estate choice: the first estate, its first building, its first house.
choose_first() { keys Down; keys Tab Down; sleep 1; keys Tab Down; sleep 1.5; }
start; dept 0 0; item 6; choose_first; shot 03-houses
start; dept 0 1; item 1 3; choose_first; shot 04-owners
start; dept 1 0; item 1 3; choose_first; click 413 482 2; shot 05-charges
start; dept 1 0; item 2 3; keys Return; sleep 2; shot 06-water-query
start; dept 1 2; item 1 3; choose_first; click 487 540 1; click 1067 779 3; shot 07-statistics
start; dept 2 1; item 1 2; shot 08-help
