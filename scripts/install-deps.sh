#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests need.
# Idempotent: a package already present is left alone; nothing runs when all are there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format
  libfreetype-dev libfontconfig-dev libpng-dev libx11-dev libx11-xcb-dev libxcb-randr0-dev libxcb-shm0-dev libxrandr-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xdotool openbox x11-utils
  clang libclang-rt-14-dev
)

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
