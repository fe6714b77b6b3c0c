#!/usr/bin/env bash
# Formats the tracked C++ sources (.cpp, .h) with clang-format (.clang-format): exactly the files
# tools/check-format.sh checks. Markdown and other texts are prose and never go through it
# (docs/.clang-format turns clang-format off there should anyone point it at them).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
