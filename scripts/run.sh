#!/usr/bin/env bash
# Sets up, builds and runs the program on the X display named by DISPLAY:
#   scripts/run.sh [--help | --version]
# It installs only what building and running need, builds into build-release/ (as the README's
# install does; the tests keep build/), and starts the program in the directory you call this
# from, where the program keeps vantrel.ini. Arguments go to the program, which answers them
# without a display; only a start of the window needs one, so that is checked first. The build
# shows its progress (on standard error) only when there is something to build.
set -euo pipefail
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ]; then
    echo "vantrel: no X display (DISPLAY is not set). Vantrel is a desktop program; start it" >&2
    echo "from a desktop session. To see it without one, run: scripts/demo.sh" >&2
    echo "(it runs the program on a private X server and writes screenshots to /tmp)." >&2
    exit 1
fi
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/install-deps.sh"
build=$repo/build-release
# The system's shared libraries: at rest they cost as little CPU as linked-in ones and less private
# memory, as the X server maps the same pages (docs/performance.md).
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF \
    -DVANTREL_BENCH=OFF -DVANTREL_STATIC_FREETYPE=OFF -DVANTREL_STATIC_XCB=OFF >/dev/null
"$repo/scripts/quiet-build.sh" "$build" vantrel
exec "$build/app/vantrel" "$@"
