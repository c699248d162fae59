#!/usr/bin/env bash
# Installs the Debian packages the program needs to build, run and be tested (the window
# tests run under Xvfb with openbox, driven and inspected with xdotool and xprop).
# Only missing packages are installed; uses sudo when not run as root.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev libgl-dev libqt6sql6-sqlite qt6-translations-l10n qt6-qpa-plugins
  libsqlite3-dev libsodium-dev unicode-data
  postgresql-15 postgresql-client-15 libpq-dev  # the database server, its client and libpq; tests start their own
  libgtest-dev libbenchmark-dev
  fonts-wqy-microhei
  fonts-babelstone-han fonts-noto-color-emoji  # characters of the extension planes; emoji in colour
  poppler-utils
  xvfb openbox xdotool x11-utils
  # scripts/screenshots.sh photographs the screens with ImageMagick's import
  imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq || true
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
