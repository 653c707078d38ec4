#!/usr/bin/env bash
# Runs a command on a private X server: Xvfb on a display number it picks itself, and with --wm
# openbox on it, then stops both. Never touches the caller's own display.
#   scripts/xvfb-run-test.sh [--wm] [--screen WxHxD] -- command args...
# The command's exit status is the script's.
set -euo pipefail

wm=0
screen=1024x768x24
while [ $# -gt 0 ]; do
  case "$1" in
    --wm) wm=1; shift ;;
    --screen) screen="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--wm] [--screen WxHxD] -- command..." >&2; exit 2; }

fifo=$(mktemp -u)
mkfifo "$fifo"
server=""
manager=""
cleanup() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -f "$fifo"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
server=$!
read -r number <"$fifo"
export DISPLAY=":$number"

if [ "$wm" = 1 ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  manager=$!
  # Managing has begun once the manager has published its check window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  sleep 0.5 # map requests made while openbox still starts are dropped
fi

set +e
"$@"
status=$?
set -e
exit "$status"
