#!/usr/bin/env bash
# Installs, builds and runs every test (the UI tests without a display). Exits non-zero on any
# failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
