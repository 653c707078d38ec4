#!/bin/sh
# install-test.sh BUILD: installs the build into a temporary prefix, checks what lands where, then
# uninstalls it the way the README says. The build's own install manifest (a real installation's
# record, needed to uninstall it) is kept as it was.
set -u
build=$1
prefix=$(mktemp -d /tmp/vantrel-install-XXXXXX)
manifest=$build/install_manifest.txt
saved=$prefix.manifest
[ -f "$manifest" ] && cp "$manifest" "$saved"
restore() {
    if [ -f "$saved" ]; then mv "$saved" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$prefix"
}
trap restore EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" >/dev/null; then
    echo "FAIL: cmake --install failed"
    exit 1
fi

[ -x "$prefix/bin/vantrel" ] || fail "bin/vantrel is missing or not executable"

desktop=$prefix/share/applications/vantrel.desktop
if [ -f "$desktop" ]; then
    [ "$(head -n 1 "$desktop")" = "[Desktop Entry]" ] || fail "the desktop entry has no [Desktop Entry] group first"
    for line in Type=Application Name=Vantrel TryExec=vantrel Icon=vantrel \
        "Categories=System;Monitor;" Terminal=false; do
        grep -qx "$line" "$desktop" || fail "vantrel.desktop lacks the line $line"
    done
    grep -q '^Comment=..*' "$desktop" || fail "vantrel.desktop has no English comment"
    grep -q '^Comment\[de\]=..*' "$desktop" || fail "vantrel.desktop has no German comment"
    if command -v desktop-file-validate >/dev/null 2>&1; then
        desktop-file-validate "$desktop" || fail "desktop-file-validate rejects vantrel.desktop"
    fi
else
    fail "share/applications/vantrel.desktop is missing"
fi

# The manual page, compressed, is the page of the sources.
manpage=$prefix/share/man/man1/vantrel.1.gz
if [ -f "$manpage" ]; then
    gzip -dc "$manpage" | cmp -s - "$(dirname "$0")/vantrel.1" ||
        fail "share/man/man1/vantrel.1.gz is not packaging/vantrel.1 compressed"
else
    fail "share/man/man1/vantrel.1.gz is missing"
fi

# A PNG's width and height: big-endian words at bytes 16 and 20, after the signature and the
# header chunk's length and type.
# Each size, and its double for screens at twice the scale.
for icon in 16x16:16 32x32:32 48x48:48 64x64:64 16x16@2:32 32x32@2:64 48x48@2:96 64x64@2:128; do
    dir=${icon%%:*}
    size=${icon##*:}
    png=$prefix/share/icons/hicolor/$dir/apps/vantrel.png
    if [ ! -f "$png" ]; then
        fail "share/icons/hicolor/$dir/apps/vantrel.png is missing"
        continue
    fi
    signature=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
    [ "$signature" = 89504e470d0a1a0a ] || fail "the $dir icon is no PNG"
    header=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
    [ "$header" = "0 0 0 $size 0 0 0 $size" ] || fail "the $dir icon measures $header"
done

# The manifest names exactly the files installed, and removing what it names uninstalls them.
installed=$(cd "$prefix" && find . -type f | sed "s|^\.|$prefix|" | sort)
listed=$(sort "$manifest")
[ "$installed" = "$listed" ] || fail "the install manifest does not match the files installed"
xargs rm < "$manifest"
left=$(find "$prefix" -type f)
[ -z "$left" ] || fail "files left after uninstalling: $left"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "installed and uninstalled: bin/vantrel, the manual page, the desktop entry, the icons in four sizes and their doubles"
