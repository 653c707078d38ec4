#!/usr/bin/env bash
# Builds one target and shows the build's progress only while it builds something:
#   scripts/quiet-build.sh BUILD_DIR TARGET
# An up-to-date build prints nothing; compiling, linking and errors show as they happen, on
# standard error, so that standard output stays the program's. The exit code is the build's.
# It builds with all processors, or as many jobs as CMAKE_BUILD_PARALLEL_LEVEL says.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR TARGET" >&2; exit 2; }
# What an up-to-date build says for every target, with Make or Ninja.
cmake --build "$1" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "$2" 2>&1 | sed -u -E \
  -e '/^\[ *[0-9]+%\] Built target /d' \
  -e '/^Consolidate compiler generated dependencies of target /d' \
  -e '/^ninja: no work to do\.$/d' \
  -e '/^g?make(\[[0-9]+\])?: (Entering|Leaving) directory /d' >&2
