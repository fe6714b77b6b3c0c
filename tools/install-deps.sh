#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need. Packages already installed are
# left alone, so running it again changes nothing. Run as root (or with sudo available).
# fonts-crosextra-carlito has the metrics of the window's designed font, so that captions fit
# their designed widths; the program asks for it by name after the designed one.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  clang clang-format libasan8 libubsan1 libtsan2
  qt6-base-dev qt6-translations-l10n libgl-dev libqcustomplot-dev
  libzip-dev zlib1g-dev libexpat1-dev libxlsxwriter-dev libfftw3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-crosextra-carlito
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
