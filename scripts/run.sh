#!/usr/bin/env bash
# Sets up, builds and runs the program on the X display named by DISPLAY.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vantrel
if [ -z "${DISPLAY:-}" ]; then
    echo "vantrel: no X display (DISPLAY is not set). Vantrel is a desktop program; start it" >&2
    echo "from a desktop session, or see the README for running it on a private Xvfb." >&2
    exit 1
fi
exec build/app/vantrel
