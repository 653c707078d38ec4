#!/usr/bin/env bash
# Sets up, builds and runs the program on the X display named by DISPLAY.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target vantrel
if [ -z "${DISPLAY:-}" ]; then
    echo "vantrel: no X display (DISPLAY is not set). Vantrel is a desktop program; start it" >&2
    echo "from a desktop session. To see it without one, run: scripts/demo.sh shots/" >&2
    echo "(it runs the program on a private X server and writes screenshots into shots/)." >&2
    exit 1
fi
exec build/app/vantrel
