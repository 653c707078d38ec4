#!/usr/bin/env bash
# What vantrel costs at rest, beside the floor of the job and other small X monitors (xload,
# xosview, wmmemload), all on one private Xvfb. The floor (bench/floor_x.c, mode raw-shm) does
# only what every sampling tick must: it wakes every 2 s, reads /proc/meminfo once and sends one
# 40-byte ShmPutImage of the figure with one write().
#
# For each program: time from exec to its first frame on the screen and the CPU spent until then
# (median of STARTS starts, one program at a time). Then RUNS runs; in each all of them start
# afresh side by side (their starts spread evenly over the 2 s period, in an order that turns
# with every run) and, after a warm-up, are measured for SECONDS while only the pointer's
# absence moves (idle), then SECONDS more with the pointer resting on our free-memory figure,
# its hint shown (rest): CPU per minute, private memory and peak resident memory. Every figure is
# printed as a multiple of the floor's and of xload's measured in the same run; the summary gives
# the median and the range of the per-run ratios. Prints tables; asserts nothing.
#   bench/idle-peers.sh [SECONDS]      (default 60)
# Environment: RUNS (default 3), WARMUP (seconds, default 5), STARTS (default 5), REST (1, the
# default: measure the resting pointer; 0: skip it), REPORT (0, the default; 1: the system report
# scrolls once through our window at the start of the idle time), BUILD_DIR (the Release build,
# default build-idle-peers), VANTREL (a binary to measure instead of building one), BASE (a second
# vantrel binary, for instance an older build, measured beside the first as "base"), SCALE (1, the
# default; 2 to 4: ours, not the base, shows at that scale, VANTREL_SCALE, and the pointer's
# places on it are scaled with it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
runs=${RUNS:-3}
warmup=${WARMUP:-5}
report=${REPORT:-0}
rest=${REST:-1}
starts=${STARTS:-5}
build=${BUILD_DIR:-$root/build-idle-peers}
base=${BASE:+$(realpath "$BASE")}
scale=${SCALE:-1}

"$root/scripts/install-deps.sh"
# The peers are only measured against, never needed by the project: installed here, not there.
need=()
command -v xload >/dev/null || need+=(x11-apps)
command -v xosview >/dev/null || need+=(xosview)
command -v wmmemload >/dev/null || need+=(wmmemload)
command -v xdotool >/dev/null || need+=(xdotool)
[ -d /usr/share/fonts/X11/misc ] || need+=(xfonts-base) # xosview's core fonts
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${need[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

if [ -n "${VANTREL:-}" ]; then
  vantrel=$(realpath "$VANTREL")
else
  jobs=$(nproc)
  [ "$jobs" -gt 6 ] && jobs=6
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target vantrel -j "$jobs" >/dev/null
  vantrel=$build/app/vantrel
fi

work=$(mktemp -d)
server=""
probes=()
cleanup() {
  for p in "${probes[@]}"; do
    kill "$(cut -d' ' -f1 "$work/probe.$p" 2>/dev/null)" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The probe starts a program and polls the server every millisecond for a viewable top-level
# window of that program (by WM_CLASS or WM_NAME) whose pixels have more than one colour. It
# prints "pid ms-to-first-frame cpu-ms-until-then", then stays the program's parent until it ends.
cat >"$work/probe.c" <<'EOF'
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Nanoseconds on CPU of all the threads of a process (first field of each schedstat). */
static unsigned long long CpuNs(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* d = opendir(path);
    unsigned long long sum = 0;
    struct dirent* e;
    while (d && (e = readdir(d))) {
        if (e->d_name[0] == '.')
            continue;
        char file[320];
        snprintf(file, sizeof file, "/proc/%d/task/%s/schedstat", (int)pid, e->d_name);
        FILE* f = fopen(file, "r");
        unsigned long long ns = 0;
        if (f && fscanf(f, "%llu", &ns) == 1)
            sum += ns;
        if (f)
            fclose(f);
    }
    if (d)
        closedir(d);
    return sum;
}

static int Ignore(Display* d, XErrorEvent* e) { (void)d; (void)e; return 0; }

static int Named(Display* dpy, Window w, const char* name) {
    int match = 0;
    XClassHint hint = {0, 0};
    if (XGetClassHint(dpy, w, &hint)) {
        match = (hint.res_name && !strcasecmp(hint.res_name, name)) ||
                (hint.res_class && !strcasecmp(hint.res_class, name));
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    char* title = NULL;
    if (!match && XFetchName(dpy, w, &title) && title)
        match = !strcasecmp(title, name);
    if (title)
        XFree(title);
    return match;
}

/* A window that names its process (_NET_WM_PID) belongs to that process only: two instances of
 * one program are told apart. */
static int OtherProcess(Display* dpy, Window w, pid_t pid) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    int other = 0;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        other = (pid_t)*(unsigned long*)data != pid;
    if (data)
        XFree(data);
    return other;
}

static int Shown(Display* dpy, Window w, const char* name, pid_t pid) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable || a.width < 2 ||
        a.height < 2 || !Named(dpy, w, name) || OtherProcess(dpy, w, pid))
        return 0;
    XImage* image = XGetImage(dpy, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    unsigned long first = XGetPixel(image, 0, 0);
    int content = 0;
    for (int y = 0; y < a.height && !content; ++y)
        for (int x = 0; x < a.width && !content; ++x)
            content = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return content;
}

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy)
        return 2;
    XSetErrorHandler(Ignore);
    fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);
    double start = NowMs();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int found = 0;
    for (int round = 0; round < 20000 && !found; ++round) {
        Window root, parent, *children = NULL;
        unsigned count = 0;
        if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count))
            for (unsigned i = 0; i < count && !found; ++i)
                found = Shown(dpy, children[i], argv[1], pid);
        if (children)
            XFree(children);
        if (found)
            printf("%d %.1f %.2f\n", (int)pid, NowMs() - start, CpuNs(pid) / 1e6);
        else
            usleep(1000);
    }
    if (!found)
        printf("%d - -\n", (int)pid);
    fflush(stdout);
    XCloseDisplay(dpy);
    int status = 0;
    waitpid(pid, &status, 0);
    return 0;
}
EOF
cc -O2 -o "$work/probe" "$work/probe.c" -lX11
cc -O2 -o "$work/floor_x" "$root/bench/floor_x.c" -lxcb -lxcb-shm -lX11 -lX11-xcb

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 500); do [ -s "$work/display" ] && break; sleep 0.01; done
export DISPLAY=":$(head -n1 "$work/display")"
mkdir "$work/cwd" "$work/cwd-base" # vantrel keeps its settings file in its working directory

names=(vantrel floor xload xosview wmmemload)
match=(vantrel raw-shm xload xosview wmmemload)
ours=$vantrel
if [ "$scale" != 1 ]; then
  ours="env VANTREL_SCALE=$scale $vantrel" # env execs it: the same process
fi
commands=(
  "$ours"
  "$work/floor_x raw-shm 1 850"
  "xload -update 2 -geometry +80+0"
  "xosview -geometry +300+0"
  "wmmemload -w"
)
cwds=("$work/cwd" "$work/cwd" "$work/cwd" "$work/cwd" "$work/cwd")
if [ -n "$base" ]; then
  names+=(base)
  match+=(vantrel)
  commands+=("$base")
  cwds+=("$work/cwd-base")
fi
count=${#names[@]}

# Starts program $1 (an index) under the probe; sets `pid` and `line` ("pid ms cpu").
start() {
  local i=$1
  (cd "${cwds[$i]}" && exec "$work/probe" "${match[$i]}" ${commands[$i]}) >"$work/out" &
  local probe=$!
  for _ in $(seq 2000); do [ -s "$work/out" ] && break; sleep 0.01; done
  line=$(head -n1 "$work/out")
  pid=${line%% *}
  cp "$work/out" "$work/probe.$probe"
  : >"$work/out"
  probes+=("$probe")
}
stop_all() {
  for p in "${probes[@]}"; do
    kill "$(cut -d' ' -f1 "$work/probe.$p" 2>/dev/null)" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  probes=()
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0 || v[1] == "-") print "-"; else print v[int((NR + 1) / 2)] }'; }
range() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0 || v[1] == "-") print "-"; else print v[1] " to " v[NR] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'; }
cpu_ns() { { cat /proc/"$1"/task/*/schedstat 2>/dev/null || true; } | awk '{ s += $1 } END { print s + 0 }'; }
per_minute() { awk -v a="$1" -v b="$2" -v t0="$3" -v t1="$4" 'BEGIN { printf "%.2f", (b - a) / 1e6 * 60 / (t1 - t0) }'; }

declare -A frame_ms frame_cpu
for i in $(seq 0 $((count - 1))); do
  ms=()
  cpu=()
  for _ in $(seq "$starts"); do
    start "$i"
    ms+=("$(echo "$line" | cut -d' ' -f2)")
    cpu+=("$(echo "$line" | cut -d' ' -f3)")
    stop_all
  done
  frame_ms[$i]=$(printf '%s\n' "${ms[@]}" | median)
  frame_cpu[$i]=$(printf '%s\n' "${cpu[@]}" | median)
done

# Measures every program's CPU a minute over the next $1 seconds into idle_or_rest[run,i].
measure() {
  local -n into=$1
  local run=$2 i
  declare -A before
  local t0 t1
  t0=$(date +%s.%N)
  for i in "${!pids[@]}"; do before[$i]=$(cpu_ns "${pids[$i]}"); done
  sleep "$seconds"
  t1=$(date +%s.%N)
  for i in "${!pids[@]}"; do
    into[$run,$i]=$(per_minute "${before[$i]}" "$(cpu_ns "${pids[$i]}")" "$t0" "$t1")
  done
}

declare -A idle resting private peak peak_rest hint_shown
for run in $(seq 1 "$runs"); do
  declare -A pids=()
  # Each program's 2 s tick keeps the phase of its start. Started together, the ones that tick
  # a moment after another would find the code and data they share with it (the C library, Xlib,
  # the kernel's paths) still in the caches: started evenly over the period, each finds the
  # machine as 2/N s of the others' work leave it; and the order turns with every run.
  t0=$(date +%s.%N)
  for k in $(seq 0 $((count - 1))); do
    i=$(( (k + run - 1) % count ))
    sleep "$(awk -v t0="$t0" -v k="$k" -v n="$count" -v now="$(date +%s.%N)" \
      'BEGIN { d = t0 + k * 2 / n - now; printf "%.3f", (d > 0 ? d : 0) }')"
    start "$i"
    pids[$i]=$pid
  done
  sleep "$warmup"
  if [ "$report" = 1 ]; then
    # As a user would: a right click on our window, then the menu entry's access key.
    window=$(xdotool search --onlyvisible --pid "${pids[0]}" --name "Vantrel 2.0" 2>/dev/null | head -n1 || true)
    if [ -n "$window" ]; then
      xdotool mousemove --window "$window" $((40 * scale)) $((70 * scale)) click 3
      sleep 0.3
      xdotool key s
    fi
  fi
  xdotool mousemove 1 1 # the pointer on the bare root window, away from everyone
  measure idle "$run"
  for i in "${!pids[@]}"; do
    private[$run,$i]=$(awk '/^Private_(Clean|Dirty):/ { s += $2 } END { print s + 0 }' /proc/"${pids[$i]}"/smaps_rollup)
    peak[$run,$i]=$(awk '/^VmHWM:/ { print $2 }' /proc/"${pids[$i]}"/status)
  done
  if [ "$rest" = 1 ]; then
    # A click on the window's free face (which makes it active: hints show only in the active
    # program), then the pointer rests on the middle of the free-memory figure (client 4,4 77x21,
    # the client area at 4,24 of the frame); its hint shows after 800 ms and stays while the
    # pointer does.
    window=$(xdotool search --onlyvisible --pid "${pids[0]}" --name "Vantrel 2.0" 2>/dev/null | head -n1 || true)
    if [ -n "$window" ]; then
      xdotool mousemove --window "$window" $((80 * scale)) $((125 * scale)) click 1 sleep 0.2 \
        mousemove --window "$window" $((46 * scale)) $((38 * scale))
      sleep 1.5
      hint_shown[$run]=$(xwininfo -root -children 2>/dev/null | grep -c 'gesamter freier' || true)
      measure resting "$run"
      for i in "${!pids[@]}"; do
        peak_rest[$run,$i]=$(awk '/^VmHWM:/ { print $2 }' /proc/"${pids[$i]}"/status)
      done
    fi
  fi
  stop_all
done

echo "Machine: $(uname -srm); $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) CPUs;" \
  "$(awk '/MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo);" \
  "load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Xvfb 1024x768x24, no window manager; first frame: median of $starts starts; $runs runs of" \
  "${seconds} s idle$([ "$rest" = 1 ] && echo " and ${seconds} s with the pointer resting on our figure")" \
  "after a ${warmup} s warm-up, all side by side, started evenly over the 2 s period$([ "$report" = 1 ] && echo ", the report scrolling once in ours")$([ "$scale" != 1 ] && echo "; ours at scale $scale")"
echo
row() { printf '| %-9s | %11s | %12s | %13s | %13s | %13s | %13s | %13s |\n' "$@"; }
rule() { echo "|-----------|-------------|--------------|---------------|---------------|---------------|---------------|---------------|"; }
row program "first frame" "CPU to frame" "CPU/min idle" "CPU/min rest" "private (KiB)" "peak (KiB)" "peak rest"
rule
for run in $(seq 1 "$runs"); do
  for i in $(seq 0 $((count - 1))); do
    row "${names[$i]}" "$([ "$run" = 1 ] && echo "${frame_ms[$i]}")" "$([ "$run" = 1 ] && echo "${frame_cpu[$i]}")" \
      "${idle[$run,$i]:--}" "${resting[$run,$i]:--}" "${private[$run,$i]:--}" "${peak[$run,$i]:--}" \
      "${peak_rest[$run,$i]:--}"
  done
  if [ "$rest" = 1 ]; then echo "| run $run: hint windows shown while resting: ${hint_shown[$run]:-0}"; fi
  if [ "$run" -lt "$runs" ]; then rule; fi
done
echo
echo "Times in ms (CPU per minute: ms a minute), memory in KiB."
echo

# The per-run ratio of figure $1 of program $2 to that of program $3, over all runs: "median (range)".
summary() {
  local -n figure=$1
  local values=() run
  for run in $(seq 1 "$runs"); do values+=("$(ratio "${figure[$run,$2]:--}" "${figure[$run,$3]:--}")"); done
  echo "$(printf '%s\n' "${values[@]}" | median) ($(printf '%s\n' "${values[@]}" | range))"
}
echo "Each figure as a multiple of the floor's and of xload's in the same run: median of the runs (range):"
echo
printf '| %-9s | %20s | %20s | %20s | %20s | %20s | %20s |\n' program "first frame / xload" \
  "idle / floor" "idle / xload" "rest / floor" "private / xload" "peak / xload"
echo "|-----------|----------------------|----------------------|----------------------|----------------------|----------------------|----------------------|"
for i in $(seq 0 $((count - 1))); do
  if [ "$i" = 1 ]; then continue; fi
  printf '| %-9s | %20s | %20s | %20s | %20s | %20s | %20s |\n' "${names[$i]}" \
    "$(ratio "${frame_ms[$i]}" "${frame_ms[2]}")" "$(summary idle "$i" 1)" "$(summary idle "$i" 2)" \
    "$( [ "$rest" = 1 ] && summary resting "$i" 1 || echo -)" "$(summary private "$i" 2)" "$(summary peak "$i" 2)"
done
if [ "$rest" = 1 ]; then
  echo
  for i in 0 $([ -n "$base" ] && echo 5); do
    # Resting against idle, each first divided by the floor of its own window of time, so that the
    # machine's drift between the two windows drops out.
    values=()
    for run in $(seq 1 "$runs"); do
      values+=("$(awk -v r="${resting[$run,$i]:-0}" -v rf="${resting[$run,1]:-0}" -v d="${idle[$run,$i]:-0}" \
        -v df="${idle[$run,1]:-0}" 'BEGIN { if (rf == 0 || d == 0 || df == 0) print "-"; else printf "%.2f", (r / rf) / (d / df) }')")
    done
    echo "${names[$i]}: resting pointer / idle (each against the floor of its time): $(printf '%s\n' "${values[@]}" | median)" \
      "($(printf '%s\n' "${values[@]}" | range))"
  done
fi
