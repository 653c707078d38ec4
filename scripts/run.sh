#!/usr/bin/env bash
# Sets up, builds and runs the program on the X display named by DISPLAY.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vantrel
exec build/app/vantrel
