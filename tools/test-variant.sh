#!/usr/bin/env bash
# Builds a variant of the build, each in a folder of its own, and runs its tests; exits non-zero on
# any failure or sanitizer report. The sanitizer variants build the plain libraries (core,
# analysis, simulation) and their tests; the clang variant also the program and the UI tests.
# No benchmarks there.
#   bash tools/test-variant.sh asan    address and undefined-behaviour sanitizers, build-asan/
#   bash tools/test-variant.sh tsan    thread sanitizer, build-tsan/
#   bash tools/test-variant.sh clang   clang++ instead of g++, build-clang/
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL limit the jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
options=(-DCMAKE_BUILD_TYPE=Release -DKORVEL_BUILD_BENCH=OFF)
case "${1:-}" in
  asan) dir=build-asan; options+=(-DKORVEL_BUILD_UI=OFF "-DKORVEL_SANITIZE=address;undefined") ;;
  tsan) dir=build-tsan; options+=(-DKORVEL_BUILD_UI=OFF -DKORVEL_SANITIZE=thread) ;;
  clang) dir=build-clang; options+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "usage: $0 asan|tsan|clang" >&2; exit 2 ;;
esac
bash tools/install-deps.sh
cmake -S . -B "$dir" -G Ninja "${options[@]}"
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
