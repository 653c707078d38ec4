#!/usr/bin/env bash
# What one sampling tick of the real program touches: instructions, and the distinct 64-byte lines
# of code and of data it reads or writes. After two seconds of sleep each such line is likely a
# cache miss, so the lines, more than the instructions, are what an idle tick costs. The program
# runs on a private Xvfb under valgrind's lackey, which traces every access; a tick is counted
# from one entry of TForm1::Timer1Timer to the next. Prints one line a tick and the median of the
# ticks after the first two (which fill first-use caches). Asserts nothing.
#   bench/tick-footprint.sh [seconds]      (default 16: about five ticks under valgrind)
# Environment: BUILD_DIR (the Release build, default build-idle-peers), VANTREL (a binary to trace
# instead of building one), KEEP_TRACE (a file to keep lackey's trace in, for
# scripts/make-tick-path.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-16}
build=${BUILD_DIR:-$root/build-idle-peers}
for tool in valgrind Xvfb python3 nm; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 2; }
done
if [ -n "${VANTREL:-}" ]; then
  vantrel=$(realpath "$VANTREL")
else
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target vantrel -j 6 >/dev/null
  vantrel=$build/app/vantrel
fi

work=$(mktemp -d)
server=""
traced=""
cleanup() {
  [ -n "$traced" ] && kill "$traced" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 500); do [ -s "$work/display" ] && break; sleep 0.01; done
export DISPLAY=":$(head -n1 "$work/display")"
mkdir "$work/cwd"
(cd "$work/cwd" && exec valgrind --tool=lackey --trace-mem=yes --log-file="$work/trace" "$vantrel") \
  >/dev/null 2>&1 &
traced=$!
sleep "$seconds"
kill "$traced" 2>/dev/null || true
wait "$traced" 2>/dev/null || true
traced=""
[ -n "${KEEP_TRACE:-}" ] && cp "$work/trace" "$KEEP_TRACE"

# valgrind loads a position-independent program at 0x108000.
offset=$(nm "$vantrel" | awk '$3 == "_ZN6TForm111Timer1TimerEP7TObject" { print $1 }')
[ -n "$offset" ] || { echo "no TForm1::Timer1Timer in $vantrel" >&2; exit 2; }
python3 - "$work/trace" "$(printf '%x' $((0x$offset + 0x108000)))" <<'EOF'
import statistics, sys
marker = int(sys.argv[2], 16)
ticks, started = [], False
count, code, data = 0, set(), set()
with open(sys.argv[1]) as trace:
    for line in trace:
        if line.startswith("I "):
            address = int(line[3:].split(",")[0], 16)
            if address == marker:
                if started:
                    ticks.append((count, len(code), len(data)))
                started, count, code, data = True, 0, set(), set()
            if started:
                count += 1
                code.add(address >> 6)
        elif started and len(line) > 3 and line[0] == " " and line[1] in "LSM":
            address, size = line[3:].split(",")
            address = int(address, 16)
            data.add(address >> 6)
            data.add((address + int(size) - 1) >> 6)
for i, (n, c, d) in enumerate(ticks, 1):
    print(f"tick {i}: {n:8d} instructions, {c:5d} code lines, {d:5d} data lines")
steady = ticks[2:]
if steady:
    med = [int(statistics.median(t[k] for t in steady)) for k in range(3)]
    print(f"median of ticks 3 to {len(ticks)}: {med[0]} instructions, {med[1]} code lines "
          f"({med[1] * 64 // 1024} KiB), {med[2]} data lines ({med[2] * 64 // 1024} KiB)")
else:
    print("fewer than three ticks traced: give it more seconds", file=sys.stderr)
EOF
