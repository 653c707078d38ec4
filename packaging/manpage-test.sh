#!/bin/sh
# manpage-test.sh PAGE BINARY: the manual page renders without a single warning, both through
# groff (-ww: every warning) and through man as lintian reads it; and it keeps up with the
# program: it names the version the program prints and every option of the program's usage.
set -u
page=$1
binary=$2
work=$(mktemp -d /tmp/vantrel-manpage-XXXXXX)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for tool in groff man; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done
groff -man -ww -z "$page" >"$work/groff" 2>&1 || fail "groff failed"
[ -s "$work/groff" ] && fail "groff warns: $(cat "$work/groff")"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$work/text" 2>"$work/man" ||
    fail "man failed"
[ -s "$work/man" ] && fail "man warns: $(cat "$work/man")"

version=$("$binary" --version)
grep -q "^\.TH VANTREL 1 .*\"$version\"" "$page" || fail "the page's header does not name $version"
# Each option the usage names is described under OPTIONS, as the rendered page shows it.
options=$("$binary" --help | sed -n 's/^ *\(usage: \)\{0,1\}vantrel //p' |
    grep -o -- '--*[a-z]*=\{0,1\}' | sort -u)
[ -n "$options" ] || fail "no options in the usage of $binary"
sed -n '/^OPTIONS/,/^[A-Z]/p' "$work/text" >"$work/options"
for option in $options; do
    case $option in *=) after="" ;; *) after='\([ ,]\|$\)' ;; esac
    grep -q -- "^ *\([^ ]*, \)*$option$after" "$work/options" ||
        fail "OPTIONS does not describe $option"
done

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$page"): renders without warnings; names $version and the options $(echo $options)"
