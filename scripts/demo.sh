#!/usr/bin/env bash
# Shows what Vantrel looks like without a desktop: builds the program, runs it on a private X
# server (Xvfb with the openbox window manager), drives it through its pop-up menu with xdotool
# and writes screenshots of the real X screen as PNG files:
#   scripts/demo.sh [OUTDIR]
# into OUTDIR, or else into a new folder under ${TMPDIR:-/tmp}; it says which as it starts and
# prints that folder on standard output at the end. It says on standard error what it is doing
# and how long it has run; the run takes about 25 seconds once the program is built. The build
# goes to build-release/ as for scripts/run.sh (VANTREL_BUILD_DIR names another). Never touches
# the caller's own display, and runs the program in a scratch directory, so the colour it picks
# does not land in your vantrel.ini.
set -euo pipefail

[ $# -le 1 ] || { echo "usage: $0 [OUTDIR]" >&2; exit 2; }
if [ $# -eq 1 ]; then
  mkdir -p "$1"
  out=$(cd "$1" && pwd)
else
  out=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-shots-XXXXXX")
fi
cd "$(dirname "$0")/.."

# What it is doing, and the seconds since it started.
say() { echo "demo: ${SECONDS} s: $*" >&2; }
say "screenshots go to $out; about 25 s once the program is built"

# ---- tools: what building and running need, and the X server, manager and screenshot tools
scripts/install-deps.sh
extra=()
command -v Xvfb >/dev/null || extra+=(xvfb)
command -v openbox >/dev/null || extra+=(openbox)
command -v xdotool >/dev/null || extra+=(xdotool)
command -v xprop >/dev/null || extra+=(x11-utils)
command -v xwd >/dev/null || extra+=(x11-apps)
command -v convert >/dev/null || extra+=(imagemagick)
if [ ${#extra[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${extra[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${extra[@]}"
fi

build=${VANTREL_BUILD_DIR:-build-release}
[ -x "$build/app/vantrel" ] || say "building the program into $build/ (the first time takes minutes)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF >/dev/null
scripts/quiet-build.sh "$build" vantrel
binary=$(cd "$build" && pwd)/app/vantrel

# ---- a private X server with a window manager
work=$(mktemp -d /tmp/vantrel-demo-XXXXXX)
fifo=$work/display
mkfifo "$fifo"
server="" manager="" program=""
cleanup() {
  for pid in "$program" "$manager" "$server"; do
    # Under set -e a wait for a killed process would end the script with its code 143.
    if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then wait "$pid" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

say "starting Xvfb and openbox"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
read -r -t 10 number <"$fifo" || { echo "demo: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
sleep 0.5 # map requests made while openbox still starts are dropped
# A desktop colour of its own, so that the windows stand out on the shots.
xsetroot -solid "#3a6ea5" 2>/dev/null || true

# ---- helpers
fail() {
  echo "demo: $*" >&2
  [ -s "$work/stderr" ] && { echo "the program said:" >&2; cat "$work/stderr" >&2; }
  exit 1
}

# The first window with exactly this name, waiting up to 10 seconds; empty when none shows.
find_window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
}

# x y width height of a window on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# shot NAME X Y W H: that part of the screen (clipped to it), as OUTDIR/NAME.png.
shot() {
  local name=$1 x=$2 y=$3 w=$4 h=$5
  ((x < 0)) && { w=$((w + x)); x=0; }
  ((y < 0)) && { h=$((h + y)); y=0; }
  ((x + w > 1024)) && w=$((1024 - x))
  ((y + h > 768)) && h=$((768 - y))
  xwd -root -silent | convert xwd:- -crop "${w}x${h}+${x}+${y}" +repage "$out/$name.png"
  say "  $name.png"
}

# shot_window NAME WINDOW [MARGIN]: the window with a margin of the desktop around it.
shot_window() {
  local m=${3:-12}
  read -r x y w h < <(geometry "$2")
  shot "$1" $((x - m)) $((y - m)) $((w + 2 * m)) $((h + 2 * m))
}

# shot_around_main NAME: the main window and the room above and left of it, where its menu opens.
shot_around_main() {
  read -r x y w h < <(geometry "$main")
  shot "$1" $((x - 200)) $((y - 190)) $((w + 212)) $((h + 202))
}

# Right-click on the main window's client area, which opens the pop-up menu at the pointer. The
# server takes the move and the click in this order, so no --sync is needed (which waits 15 s for
# a move when the pointer is already there).
open_menu() {
  read -r x y w h < <(geometry "$main")
  xdotool mousemove $((x + 60)) $((y + 80)) click 3
  sleep 0.6
}

# Choose a menu entry by its access key.
choose() {
  xdotool key "$1"
  sleep 0.4
}

# ---- the run
say "starting the program; its first sample comes after 2 s"
(cd "$work" && exec "$binary" 2>"$work/stderr") &
program=$!
main=$(find_window "Vantrel 2.0")
[ -n "$main" ] || fail "the main window did not appear"
sleep 2.5
shot_window main-window "$main"

say "the pop-up menu"
open_menu
shot_around_main menu

say "the info window"
choose q
info=$(find_window "Info")
[ -n "$info" ] || fail "the info window did not open"
sleep 0.5
shot_window info "$info"
xdotool key Escape
sleep 0.5

# The colour dialog: a pale yellow from the basic colours, the mixing pane by Alt+D, then OK
# (Enter).
say "the colour dialog"
open_menu
choose f
dialog=$(find_window "Farbe")
[ -n "$dialog" ] || fail "the colour dialog did not open"
sleep 0.5
read -r x y w h < <(geometry "$dialog")
# Third column of the first row of the basic colours (the client area starts 4 pixels right and
# 24 down of the outer corner; the grid 8 and 24 into it, cells 26 x 22).
xdotool mousemove $((x + 4 + 8 + 2 * 26 + 13)) $((y + 24 + 24 + 11)) click 1
sleep 0.4
xdotool key alt+d
sleep 0.4
shot_window colour-dialog "$dialog"
xdotool key Return
sleep 1
[ -z "$(xdotool search --onlyvisible --name '^Farbe$' 2>/dev/null || true)" ] ||
  fail "the colour dialog did not close on Enter"
shot_window colour-chosen "$main"

# Escape on the main window makes the memory change count from then on: the next sample shows
# only what changed since.
say "Escape, and the next sample 2 s later"
read -r x y w h < <(geometry "$main")
xdotool mousemove $((x + 10)) $((y + 60)) click 1
xdotool key Escape
sleep 2.5
shot_window after-escape "$main"

# The system report, every 2 seconds while it scrolls; "Ende" ends the program in the middle of
# it, so nothing waits for the rest of the report.
say "the system report, 4 shots 2 s apart"
open_menu
choose s
for i in 1 2 3 4; do
  sleep 2
  shot_window "report-$i" "$main"
done

say "\"Ende\""
open_menu
choose e
for _ in $(seq 50); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$program" 2>/dev/null; then
  fail "the program did not end on \"Ende\""
fi
wait "$program" || fail "the program ended with exit code $?"
program=""
say "done: the shots are in $out"
echo "$out"
