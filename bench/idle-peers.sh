#!/usr/bin/env bash
# What vantrel costs at rest, beside other small X monitors: xload, xosview and wmmemload, all on
# one private Xvfb. For each program: time from exec to its first frame on the screen and the
# CPU spent until then (median of several starts), then, all running side by side after a
# warm-up, CPU per minute, private memory and peak resident memory; and each peer's figure as a
# multiple of ours. Prints a table; asserts nothing.
#   bench/idle-peers.sh [seconds]      (default 60)
# Environment: WARMUP (seconds, default 5), STARTS (starts timed per program, default 5),
# BUILD_DIR (the Release build, default build-idle-peers), REPORT (1, the default: the system
# report scrolls once through our window at the start of the measured time; 0: a quiet window).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
warmup=${WARMUP:-5}
report=${REPORT:-1}
starts=${STARTS:-5}
build=${BUILD_DIR:-$root/build-idle-peers}

"$root/scripts/install-deps.sh"
# The peers are only measured against, never needed by the project: installed here, not there.
need=()
command -v xload >/dev/null || need+=(x11-apps)
command -v xosview >/dev/null || need+=(xosview)
command -v wmmemload >/dev/null || need+=(wmmemload)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${need[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target vantrel -j "$jobs" >/dev/null

work=$(mktemp -d)
server=""
floor=""
probes=()
cleanup() {
  [ -n "$floor" ] && kill "$floor" 2>/dev/null || true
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

static int Shown(Display* dpy, Window w, const char* name) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable || a.width < 2 ||
        a.height < 2 || !Named(dpy, w, name))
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
                found = Shown(dpy, children[i], argv[1]);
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

# The floor: a process that does only what every sampling tick must, with nothing to show. It
# wakes every 2 s and reads /proc/meminfo twice (the free memory is read twice a tick), through a
# descriptor kept open. No program that samples that way can spend less.
cat >"$work/floor.c" <<'EOF'
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
int main(void) {
    char buffer[8192];
    int fd = open("/proc/meminfo", O_RDONLY);
    for (;;) {
        poll(NULL, 0, 2000);
        if (pread(fd, buffer, sizeof buffer, 0) < 0 || pread(fd, buffer, sizeof buffer, 0) < 0)
            return 1;
    }
}
EOF
cc -O2 -o "$work/floor" "$work/floor.c"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
for _ in $(seq 500); do [ -s "$work/display" ] && break; sleep 0.01; done
export DISPLAY=":$(head -n1 "$work/display")"
mkdir "$work/cwd" # vantrel keeps its settings file in its working directory

names=(vantrel xload xosview wmmemload)
match=(vantrel xload xosview wmmemload)
commands=(
  "$build/app/vantrel"
  "xload -update 2 -geometry +80+0"
  "xosview -geometry +300+0"
  "wmmemload -w"
)

# Starts program $1 (an index) under the probe; sets `pid` and `line` ("pid ms cpu").
start() {
  local i=$1
  (cd "$work/cwd" && exec "$work/probe" "${match[$i]}" ${commands[$i]}) >"$work/out" &
  local probe=$!
  for _ in $(seq 2000); do [ -s "$work/out" ] && break; sleep 0.01; done
  line=$(head -n1 "$work/out")
  pid=${line%% *}
  cp "$work/out" "$work/probe.$probe"
  : >"$work/out"
  probes+=("$probe")
}
stop() {
  local probe=${probes[-1]}
  kill "$pid" 2>/dev/null || true
  wait "$probe" 2>/dev/null || true
  unset 'probes[-1]'
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0 || v[1] == "-") print "-"; else print v[int((NR + 1) / 2)] }'; }

declare -A frame_ms frame_cpu
for i in "${!names[@]}"; do
  ms=()
  cpu=()
  for _ in $(seq "$starts"); do
    start "$i"
    ms+=("$(echo "$line" | cut -d' ' -f2)")
    cpu+=("$(echo "$line" | cut -d' ' -f3)")
    stop
  done
  frame_ms[$i]=$(printf '%s\n' "${ms[@]}" | median)
  frame_cpu[$i]=$(printf '%s\n' "${cpu[@]}" | median)
done

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }

"$work/floor" &
floor=$!
declare -A pids
for i in "${!names[@]}"; do
  start "$i"
  pids[$i]=$pid
done
sleep "$warmup"
declare -A cpu0
t0=$(date +%s.%N)
for i in "${!names[@]}"; do cpu0[$i]=$(cpu_ns "${pids[$i]}"); done
floor0=$(cpu_ns "$floor")
if [ "$report" = 1 ] && command -v xdotool >/dev/null; then
  # As a user would: a right click on our window, then the menu entry's access key.
  window=$(xdotool search --name "Vantrel 2.0" 2>/dev/null | head -n1 || true)
  if [ -n "$window" ]; then
    xdotool mousemove --window "$window" 40 70 click 3
    sleep 0.3
    xdotool key s
  else
    report=0
  fi
fi
sleep "$seconds"
t1=$(date +%s.%N)
declare -A per_minute private peak
for i in "${!names[@]}"; do
  p=${pids[$i]}
  per_minute[$i]=$(awk -v a="${cpu0[$i]}" -v b="$(cpu_ns "$p")" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%.2f", (b - a) / 1e6 * 60 / (t1 - t0) }')
  private[$i]=$(awk '/^Private_(Clean|Dirty):/ { s += $2 } END { print s + 0 }' /proc/"$p"/smaps_rollup)
  peak[$i]=$(awk '/^VmHWM:/ { print $2 }' /proc/"$p"/status)
done
floor_per_minute=$(awk -v a="$floor0" -v b="$(cpu_ns "$floor")" -v t0="$t0" -v t1="$t1" \
  'BEGIN { printf "%.2f", (b - a) / 1e6 * 60 / (t1 - t0) }')

echo "Machine: $(uname -srm); $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) CPUs;" \
  "$(awk '/MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo);" \
  "load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Xvfb 1024x768x24, no window manager; first frame: median of $starts starts;" \
  "idle: ${seconds} s after a ${warmup} s warm-up, all four side by side$([ "$report" = 1 ] && echo ", the report scrolling once in ours")"
echo
printf '| %-9s | %16s | %18s | %15s | %14s | %14s |\n' program "first frame (ms)" \
  "CPU to frame (ms)" "CPU/min (ms)" "private (KiB)" "peak RSS (KiB)"
printf '|%s|%s|%s|%s|%s|%s|\n' ----------- ------------------ -------------------- \
  ----------------- ---------------- ----------------
for i in "${!names[@]}"; do
  printf '| %-9s | %16s | %18s | %15s | %14s | %14s |\n' "${names[$i]}" "${frame_ms[$i]}" \
    "${frame_cpu[$i]}" "${per_minute[$i]}" "${private[$i]}" "${peak[$i]}"
done
echo
echo "Floor (a process that only wakes every 2 s and reads /proc/meminfo twice, measured beside" \
  "them): ${floor_per_minute} ms CPU a minute"
echo
echo "Each peer's figure as a multiple of vantrel's:"
echo
printf '| %-9s | %16s | %18s | %15s | %14s | %14s |\n' program "first frame" "CPU to frame" \
  "CPU/min" private "peak RSS"
printf '|%s|%s|%s|%s|%s|%s|\n' ----------- ------------------ -------------------- \
  ----------------- ---------------- ----------------
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'; }
for i in 1 2 3; do
  printf '| %-9s | %16s | %18s | %15s | %14s | %14s |\n' "${names[$i]}" \
    "$(ratio "${frame_ms[$i]}" "${frame_ms[0]}")" "$(ratio "${frame_cpu[$i]}" "${frame_cpu[0]}")" \
    "$(ratio "${per_minute[$i]}" "${per_minute[0]}")" "$(ratio "${private[$i]}" "${private[0]}")" \
    "$(ratio "${peak[$i]}" "${peak[0]}")"
done
