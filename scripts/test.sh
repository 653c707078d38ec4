#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build (build/), then the sanitizer build
# (build-sanitize/). It installs the test tools on top of what building needs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
jobs=$(nproc)
# A test that hangs fails after this many seconds instead of holding up the whole run.
limit=300

# Tests on explicitly, whatever an earlier configuration of these folders chose.
tests=(-DVANTREL_TESTS=ON -DVANTREL_BENCH=ON)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${tests[@]}" >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout "$limit"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON "${tests[@]}" >/dev/null
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --timeout "$limit"
if [ -n "${CI:-}" ]; then scripts/fuzz.sh 20; fi
