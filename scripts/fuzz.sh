#!/usr/bin/env bash
# Builds the fuzzing targets (clang, libFuzzer, address and undefined-behaviour sanitizers) and
# runs each for a bounded time on a copy of its seed corpus, so the committed corpus never grows.
# Prints the inputs tried and the crashes found per target; exits non-zero when any crashed.
#     scripts/fuzz.sh [seconds per target, default 30]
# Crashing inputs are kept under build-fuzz/artifacts/<target>/ for a closer look:
#     build-fuzz/<target> build-fuzz/artifacts/<target>/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
    echo "usage: scripts/fuzz.sh [seconds per target]" >&2
    exit 2
fi
if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is missing (scripts/install-deps.sh --test installs it)" >&2
    exit 2
fi

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
cmake --build build-fuzz -j "$jobs" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
printf '%-18s %12s %8s\n' target execs crashes
for target in settings_reading form_reader draw_text; do
    corpus=$work/$target
    cp -r "fuzz/corpus/$target" "$corpus"
    artifacts=build-fuzz/artifacts/$target
    rm -rf "$artifacts"
    mkdir -p "$artifacts"
    options=(-max_total_time="$seconds" -timeout=25 -print_final_stats=1
        -artifact_prefix="$artifacts/")
    [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
    log=$work/$target.log
    status=0
    "build-fuzz/$target" "${options[@]}" "$corpus" >"$log" 2>&1 || status=$?
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    crashes=$(find "$artifacts" -type f | wc -l)
    printf '%-18s %12s %8s\n' "$target" "${execs:-?}" "$crashes"
    if [ "$status" -ne 0 ] || [ "$crashes" -ne 0 ]; then
        failed=1
        # The target's own message and the sanitizer's summary say what went wrong.
        grep -E "^$target:|ERROR:|SUMMARY:|runtime error|Test unit written" "$log" >&2 || tail -n 30 "$log" >&2
    fi
done
exit "$failed"
