#!/bin/sh
# deb-test.sh BUILD VERSION LINKING: makes the Debian package from the build with cpack and checks
# it: the name and version, the files, the declared run-time dependencies against the libraries
# the binary needs, the desktop entry (desktop-file-validate), lintian --pedantic; then installs
# and removes it with dpkg in a scratch root of its own (the system's packages are left alone).
# LINKING is shared or static (cmake/FreeTypeLink.cmake, cmake/XcbLink.cmake).
set -u
build=$1
version=$2
linking=$3
work=$(mktemp -d /tmp/vantrel-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for tool in cpack dpkg dpkg-deb dpkg-architecture desktop-file-validate readelf lintian apt-get; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done
if ! (cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1); then
    echo "FAIL: cpack failed"
    cat "$work/cpack.log"
    exit 1
fi
deb=$work/out/vantrel_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: no $(basename "$deb"): $(ls "$work/out")"; exit 1; }
[ "$(dpkg-deb -f "$deb" Package)" = vantrel ] || fail "the package is not named vantrel"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x failed"; exit 1; }
for file in usr/bin/vantrel usr/share/man/man1/vantrel.1.gz usr/share/doc/vantrel/copyright \
    usr/share/doc/vantrel/changelog.gz usr/share/icons/hicolor/48x48/apps/vantrel.png \
    usr/share/icons/hicolor/64x64/apps/vantrel.png; do
    [ -s "$root/$file" ] || fail "$file is missing"
done
[ -x "$root/usr/bin/vantrel" ] || fail "usr/bin/vantrel is not executable"
desktop=$root/usr/share/applications/vantrel.desktop
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
else
    fail "usr/share/applications/vantrel.desktop is missing"
fi

# Every library the binary needs comes from a package it declares (dpkg-shlibdeps), the C
# library with the version its symbols need; the faces are declared too.
depends=$(dpkg-deb -f "$deb" Depends)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)
for library in $(readelf -d "$root/usr/bin/vantrel" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
    owner=$(dpkg-query -S "*/$multiarch/$library" 2>/dev/null | sed -n '1s/:.*//p')
    if [ -z "$owner" ]; then
        fail "no installed package holds $library"
        continue
    fi
    case ", $depends," in
    *", $owner,"* | *", $owner ("*) ;;
    *) fail "$library needs $owner in Depends: $depends" ;;
    esac
done
case ", $depends" in *", libc6 (>= "*) ;; *) fail "libc6 is not versioned in Depends: $depends" ;; esac
for fonts in fonts-dejavu-core fonts-dejavu-extra; do
    case ", $depends," in *", $fonts,"*) ;; *) fail "the font package $fonts is not in Depends: $depends" ;; esac
done
case $linking in
shared)
    for library in libfreetype6 libx11-xcb1 libxcb-randr0 libxcb-shm0; do
        case ", $depends" in *", $library"*) ;; *) fail "a shared build's Depends lacks $library: $depends" ;; esac
    done ;;
esac
# The system can satisfy them (a simulated install: nothing is changed).
apt-get -s -o Debug::NoLocking=1 install "$deb" >"$work/apt.log" 2>&1 ||
    fail "apt-get cannot install the package: $(tail -n 5 "$work/apt.log")"

# lintian: no error, no warning, no information. A static build (the portable binary) links
# FreeType, libpng and zlib in by choice; lintian's embedded-library errors, and its spelling
# notes on their texts, are what that build is, so it is checked on the shared build's package.
checked="not run on a static build"
if [ "$linking" = shared ]; then
    checked=clean
    lintian --pedantic --display-info --display-experimental "$deb" >"$work/lintian" 2>&1
    grep -v '^running with root privileges' "$work/lintian" >"$work/tags"
    [ -s "$work/tags" ] && fail "lintian reports: $(cat "$work/tags")"
fi

# Installed and removed again by dpkg in a scratch root, with a database of its own. The
# dependencies are the system's business there (the simulation above).
scratch=$work/scratch
mkdir -p "$scratch/var/lib/dpkg/info" "$scratch/var/lib/dpkg/updates"
: >"$scratch/var/lib/dpkg/status"
: >"$scratch/var/lib/dpkg/available"
in_scratch() {
    dpkg --root="$scratch" --log="$work/dpkg.log" --force-depends --force-not-root \
        --force-script-chrootless "$@" >>"$work/dpkg.out" 2>&1
}
if in_scratch --install "$deb"; then
    listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\.||' | sort)
    placed=$(cd "$scratch" && find usr -type f | sed 's|^|/|' | sort)
    [ "$listed" = "$placed" ] || fail "dpkg installed other files than the package holds"
    in_scratch --verify vantrel || fail "dpkg --verify finds the installed files changed"
    in_scratch --purge vantrel || fail "dpkg --purge failed: $(cat "$work/dpkg.out")"
    left=$(cd "$scratch" && find usr etc -mindepth 1 2>/dev/null)
    [ -z "$left" ] || fail "left after removing the package: $left"
else
    fail "dpkg --install failed: $(cat "$work/dpkg.out")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$deb") ($linking build): lintian $checked; installs and removes; Depends: $depends"
