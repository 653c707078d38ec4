#!/usr/bin/env bash
# Installs the Debian packages Vantrel needs, in two lists:
#   scripts/install-deps.sh          what building and running the program need (scripts/run.sh,
#                                    the README's install)
#   scripts/install-deps.sh --test   that, and what the tests, sanitizers, fuzzers and
#                                    benchmarks add (scripts/test.sh, CI)
# Idempotent: a package already present is left alone; nothing runs when all are there.
set -euo pipefail

# Building and running: the compiler and CMake, the libraries the program links, the faces it
# draws with (also run-time dependencies of the Debian package, see packaging/).
run_packages=(
  build-essential cmake pkg-config
  libfreetype-dev libfontconfig-dev libpng-dev
  libx11-dev libx11-xcb-dev libxcb-randr0-dev libxcb-shm0-dev
  fonts-dejavu-core fonts-dejavu-extra
)

# Tests, sanitizers, fuzzers and benchmarks: test and benchmark libraries, the X servers, window
# managers and X tools the tests drive, the formatter, clang for the fuzzers, the tools the
# packaging tests use (desktop entry, package, lintian, the manual page's groff and man, and gio,
# which starts the desktop entry as a desktop does), the access-list and attribute tools of the
# settings file's tests, and ctags for the dead-code check.
test_packages=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libxrandr-dev
  xvfb xdotool openbox x11-utils x11-xserver-utils
  fluxbox icewm metacity i3-wm xserver-xephyr
  twm jwm evilwm fvwm awesome herbstluftwm xfwm4 matchbox-window-manager dbus-bin
  sway xwayland
  clang-format
  clang libclang-rt-14-dev
  desktop-file-utils dpkg-dev lintian groff-base man-db libglib2.0-bin
  acl attr
  universal-ctags
)

case "${1:-}" in
  "") packages=("${run_packages[@]}") ;;
  --test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [--test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
