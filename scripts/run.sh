#!/usr/bin/env bash
# Sets up, builds and runs the program on the X display named by DISPLAY.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ ! -f app/CMakeLists.txt ]; then
    cmake --build build -j "$(nproc)"
    echo "Vantrel: the platform layers are built, but the program itself is not written yet;" >&2
    echo "there is nothing to start. scripts/test.sh runs the tests of what exists." >&2
    exit 1
fi
cmake --build build -j "$(nproc)" --target vantrel
exec build/app/vantrel
