#!/bin/sh
# demo-test.sh SOURCE: scripts/demo.sh without an argument writes its shots into a new folder
# outside the checkout and names it, with an argument into that folder; it says how long it takes
# and what it is doing, on standard error, and leaves nothing behind in the checkout or where it
# was called. It runs in a copy of the checkout's scripts/, with stand-ins for the package tools,
# cmake, the built program, the X server, the window manager and the X tools (each noting its
# calls), and a sleep that waits a hundredth of a second, so the run takes about a second.
set -u
source=$1
work=$(mktemp -d /tmp/vantrel-demo-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
repo=$work/repo
bin=$work/bin
mkdir -p "$bin" "$repo/scripts" "$repo/build-release/app" "$work/caller" "$work/tmp"
cp "$source/scripts/demo.sh" "$source/scripts/install-deps.sh" "$source/scripts/quiet-build.sh" \
    "$repo/scripts/"
sleep=$(command -v sleep)

stub() { # stub NAME BODY: a stand-in that notes its call, then runs BODY
    printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n%s\n' "$1" "$work" "$2" > "$bin/$1"
    chmod +x "$bin/$1"
}
for tool in apt-get sudo cmake xsetroot xwd; do stub "$tool" "exit 0"; done
stub dpkg-query 'printf "install ok installed"'
stub sleep "exec $sleep 0.01"
stub Xvfb "echo 7 >&3; exec $sleep 30"
stub openbox "exec $sleep 30"
stub xprop 'echo "_NET_SUPPORTING_WM_CHECK(WINDOW): window id # 0x400001"'
stub xwininfo 'printf "  Absolute upper-left X:  835\n  Absolute upper-left Y:  616\n  Width: 169\n  Height: 132\n"'
stub convert 'for last; do :; done; : > "$last"'
# The windows: the main one always; Info from "q" to Escape, Farbe from "f" to Return. "e" is
# "Ende", which ends the program.
stub xdotool "cd '$work'
case \"\$1 \$2\" in
search*) case \"\$4\" in
  '^Vantrel 2.0\$') echo 101 ;;
  '^Info\$') [ -e info ] && echo 102 ;;
  '^Farbe\$') [ -e farbe ] && echo 103 ;;
  esac ;;
'key q') touch info ;;
'key Escape') rm -f info ;;
'key f') touch farbe ;;
'key Return') rm -f farbe ;;
'key e') touch ended ;;
esac
exit 0"
cat > "$repo/build-release/app/vantrel" <<STUB
#!/bin/sh
echo 255 > vantrel.ini
i=0
while [ ! -e "$work/ended" ] && [ \$i -lt 2000 ]; do $sleep 0.01; i=\$((i + 1)); done
STUB
chmod +x "$repo/build-release/app/vantrel"
checkout=$(cd "$repo" && find . -path ./build-release -prune -o -print | sort)

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
demo() { # demo ARGS...: runs the script from $work/caller; its code in $code
    rm -f "$work/calls" "$work/ended"
    (cd "$work/caller" && env -u DISPLAY PATH="$bin:/usr/bin:/bin" TMPDIR="$work/tmp" \
        timeout 60 bash "$repo/scripts/demo.sh" "$@" >"$work/stdout" 2>"$work/stderr")
    code=$?
}
shots="main-window menu info colour-dialog colour-chosen after-escape report-1 report-2
    report-3 report-4"

demo
[ "$code" -eq 0 ] || fail "exit code $code: $(cat "$work/stderr")"
out=$(cat "$work/stdout")
case "$out" in
"$work/tmp/vantrel-shots-"*) ;;
*) fail "standard output is not one new folder under TMPDIR: $out" ;;
esac
for shot in $shots; do
    [ -e "$out/$shot.png" ] || fail "no $shot.png in $out"
done
head -n 1 "$work/stderr" | grep -q "^demo: [0-9]* s: screenshots go to $out; about [0-9]* s" ||
    fail "the first line does not say where the shots go and how long it takes: $(head -n 1 "$work/stderr")"
for step in "starting Xvfb" "the pop-up menu" "the info window" "the colour dialog" \
    "the system report" '"Ende"' "done"; do
    grep -q "^demo: [0-9]* s: $step" "$work/stderr" || fail "no word of $step"
done
grep -v "^demo: [0-9]* s: " "$work/stderr" > "$work/other"
[ ! -s "$work/other" ] || fail "it printed more than its progress: $(cat "$work/other")"
keys=$(grep "^xdotool key" "$work/calls" | tr '\n' ' ')
case "$keys" in
*"key e "*"key"*) fail "it went on after \"Ende\": $keys" ;;
*"key s "*"key e "*) ;;
*) fail "it did not end the program while the report runs: $keys" ;;
esac

mkdir "$work/chosen"
demo "$work/chosen"
[ "$code" -eq 0 ] || fail "with OUTDIR: exit code $code: $(cat "$work/stderr")"
[ "$(cat "$work/stdout")" = "$work/chosen" ] || fail "with OUTDIR: it named $(cat "$work/stdout")"
[ -e "$work/chosen/menu.png" ] || fail "with OUTDIR: no menu.png there"
[ "$(ls "$work/tmp" | wc -l)" -eq 1 ] || fail "with OUTDIR: it made a folder under TMPDIR too"

demo one two
[ "$code" -eq 2 ] || fail "two arguments: exit code $code, not 2"

[ -z "$(ls -A "$work/caller")" ] || fail "it left files where it was called: $(ls -A "$work/caller")"
now=$(cd "$repo" && find . -path ./build-release -prune -o -print | sort)
[ "$now" = "$checkout" ] || fail "it left files in the checkout: $(echo "$now" | grep -vxF "$checkout")"

[ "$failures" -eq 0 ] || exit 1
echo "scripts/demo.sh: shots in a new folder under TMPDIR (or OUTDIR), named; where it is and"
echo "how long it takes on standard error; nothing left in the checkout"
