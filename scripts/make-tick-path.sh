#!/usr/bin/env bash
# Writes app/tick-path.ld: the functions of the program that a sampling tick runs, in the order a
# tick first runs them, for the linker to place side by side. After two seconds of sleep the
# tick's code is out of every cache; packed into a few pages instead of spread over the whole
# program it costs fewer page walks, and the processor's prefetch of the next lines finds the
# next function. Traces the real program with bench/tick-footprint.sh (valgrind's lackey).
#   scripts/make-tick-path.sh [seconds]     (default 24)
# Run it again when the tick's path has changed much; a name the list misses only loses its place.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-idle-peers}
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
KEEP_TRACE=$trace BUILD_DIR=$build "$root/bench/tick-footprint.sh" "${1:-24}" >&2
vantrel=${VANTREL:-$build/app/vantrel}
python3 - "$trace" "$vantrel" "$root/app/tick-path.ld" <<'PY'
import bisect, subprocess, sys
trace, program, out = sys.argv[1:]
# valgrind loads a position-independent program at 0x108000.
base = 0x108000
functions = []
for line in subprocess.run(["nm", "--defined-only", "-S", program], capture_output=True,
                           text=True, check=True).stdout.splitlines():
    part = line.split()
    if len(part) == 4 and part[2] in "tTwW":
        functions.append((int(part[0], 16) + base, int(part[1], 16), part[3]))
functions.sort()
starts = [f[0] for f in functions]
marker = next(f[0] for f in functions if f[2] == "_ZN6TForm111Timer1TimerEP7TObject")
order, seen, ticks, whole = [], set(), 0, 0
with open(trace) as lines:
    for line in lines:
        if not line.startswith("I "):
            continue
        address = int(line[3:].split(",")[0], 16)
        if address == marker:
            ticks += 1
            whole = len(order)
        # The first two ticks run first-use paths; the next ones are the steady tick.
        if ticks < 3:
            continue
        i = bisect.bisect_right(starts, address) - 1
        if i >= 0 and address < starts[i] + functions[i][1] and functions[i][2] not in seen:
            seen.add(functions[i][2])
            order.append(functions[i][2])
# What ran after the last tick began may be the program ending when it was stopped.
order = order[:whole]
if ticks < 4:
    sys.exit("fewer than three ticks traced: give it more seconds")
with open(out, "w") as f:
    f.write("/* The functions a sampling tick runs, side by side in the order it first runs them: made\n"
            "   by scripts/make-tick-path.sh. The rest of the program follows in .text. */\n")
    f.write("SECTIONS\n{\n  .text.tick :\n  {\n")
    for name in order:
        f.write(f"    *(.text.{name})\n")
    f.write("  }\n}\nINSERT BEFORE .text;\n")
print(f"{len(order)} functions of {ticks} ticks written to {out}", file=sys.stderr)
PY
