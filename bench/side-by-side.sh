#!/usr/bin/env bash
# CPU a minute of several commands idling side by side on one private Xvfb: for comparing two
# builds with each other and with the floor (bench/floor_x.c) where bench/idle-peers.sh's peers are
# not wanted. Each round starts the commands 2/N s apart, so that their 2 s ticks spread over the
# period, in an order that turns with every round; prints one line a round (microseconds of CPU a
# minute, in the order given) and each command's median ratio to the last command. Asserts nothing.
#   bench/side-by-side.sh SECONDS ROUNDS COMMAND...
#   bench/side-by-side.sh 90 4 build-a/app/vantrel build-b/app/vantrel "floor_x raw-shm"
set -euo pipefail
seconds=$1
rounds=$2
shift 2
commands=("$@")
count=${#commands[@]}
command -v Xvfb >/dev/null || { echo "needs Xvfb" >&2; exit 2; }

work=$(mktemp -d)
server=""
pids=()
cleanup() {
  [ ${#pids[@]} -gt 0 ] && kill "${pids[@]}" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cpu_ns() { { cat /proc/"$1"/task/*/schedstat 2>/dev/null || true; } | awk '{ s += $1 } END { print s + 0 }'; }

for round in $(seq 0 $((rounds - 1))); do
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 500); do [ -s "$work/display" ] && break; sleep 0.01; done
  display=":$(head -n1 "$work/display")"
  pids=()
  declare -A pid=()
  for k in $(seq 0 $((count - 1))); do
    i=$(((k + round) % count))
    mkdir -p "$work/$round-$i" # vantrel keeps its settings file in its working directory
    # shellcheck disable=SC2086 # a command is a program and its words
    (cd "$work/$round-$i" && DISPLAY=$display exec ${commands[$i]} >/dev/null 2>&1) &
    pid[$i]=$!
    pids+=("$!")
    sleep "$(awk -v n="$count" 'BEGIN { printf "%.3f", 2 / n }')"
  done
  sleep 5
  declare -A before=()
  for i in "${!pid[@]}"; do before[$i]=$(cpu_ns "${pid[$i]}"); done
  sleep "$seconds"
  line="round $((round + 1)):"
  for i in $(seq 0 $((count - 1))); do
    used=$(($(cpu_ns "${pid[$i]}") - before[$i]))
    line+=" $((used * 60 / seconds / 1000))"
  done
  echo "$line" | tee -a "$work/rounds"
  kill "${pids[@]}" "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  pids=()
  server=""
  : >"$work/display"
done

echo "median ratio to the last command, per round (range):"
for i in $(seq 0 $((count - 1))); do
  awk -v i="$i" -v n="$count" '{ printf "%.4f\n", $(i + 3) / $(n + 2) }' "$work/rounds" | sort -g |
    awk -v name="${commands[$i]}" '{ v[NR] = $1 }
      END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "  %-40s %.2f (%.2f to %.2f)\n", name, m, v[1], v[NR] }'
done
