#!/bin/sh
# deb-test.sh BUILD: makes the Debian package from the build with cpack, unpacks it into a scratch
# root (dpkg-deb -x) and checks it: the name, the files, the declared run-time dependencies
# against the libraries the binary needs, and the desktop entry with desktop-file-validate.
set -u
build=$1
work=$(mktemp -d /tmp/vantrel-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for tool in cpack dpkg-deb desktop-file-validate readelf; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done
if ! (cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1); then
    echo "FAIL: cpack failed"
    cat "$work/cpack.log"
    exit 1
fi
deb=$work/out/vantrel_2.0_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: no $(basename "$deb"): $(ls "$work/out")"; exit 1; }

root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x failed"; exit 1; }
[ -x "$root/usr/bin/vantrel" ] || fail "usr/bin/vantrel is missing or not executable"
for size in 48 64; do
    [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/vantrel.png" ] ||
        fail "the ${size}x${size} icon is missing"
done
desktop=$root/usr/share/applications/vantrel.desktop
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
else
    fail "usr/share/applications/vantrel.desktop is missing"
fi

# Every library the binary needs comes from a package it declares.
depends=$(dpkg-deb -f "$deb" Depends)
for library in $(readelf -d "$root/usr/bin/vantrel" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
    case $library in
    libX11.so.*) package=libx11-6 ;;
    libxcb.so.*) package=libxcb1 ;;
    libc.so.* | libm.so.* | ld-linux*) package=libc6 ;;
    *) fail "the binary needs $library, which the package does not declare"; continue ;;
    esac
    case ", $depends," in *", $package,"*) ;; *) fail "$library needs $package in Depends: $depends" ;; esac
done
for fonts in fonts-dejavu-core fonts-dejavu-extra; do
    case ", $depends," in *", $fonts,"*) ;; *) fail "the font package $fonts is not in Depends: $depends" ;; esac
done
[ "$(dpkg-deb -f "$deb" Package)" = vantrel ] || fail "the package is not named vantrel"
[ "$(dpkg-deb -f "$deb" Version)" = 2.0 ] || fail "the package's version is not 2.0"

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$deb"): binary, desktop entry and icons under /usr; Depends: $depends"
