#!/bin/sh
# run-test.sh SOURCE: scripts/run.sh without DISPLAY says so and exits with code 1
# before it installs or builds anything; with one, it installs what building and running need
# and no test tools, and builds into build-release/. apt-get, sudo, dpkg-query, cmake and the
# compilers are replaced by stand-ins that note each call (and report every package missing),
# so nothing is installed or built on this machine.
set -u
source=$1
work=$(mktemp -d /tmp/vantrel-run-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/caller"
for tool in apt-get sudo dpkg-query cmake make c++ g++ cc gcc; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n' "$tool" "$work" > "$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done

cd "$work/caller"
env -u DISPLAY PATH="$work/bin:/usr/bin:/bin" timeout 20 bash "$source/scripts/run.sh" \
    >"$work/stdout" 2>"$work/stderr"
code=$?

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
[ "$code" -eq 1 ] || fail "exit code $code, not 1"
grep -q "^vantrel: no X display (DISPLAY is not set)" "$work/stderr" ||
    fail "no word of the missing display: $(cat "$work/stderr")"
grep -q "run: scripts/demo.sh$" "$work/stderr" || fail "no word of scripts/demo.sh"
[ ! -s "$work/stdout" ] || fail "it printed on standard output: $(cat "$work/stdout")"
[ ! -e "$work/calls" ] || fail "it went on to install or build: $(cat "$work/calls")"
[ -z "$(ls -A "$work/caller")" ] || fail "it left files where it was started: $(ls -A "$work/caller")"

# An argument is the program's to answer, display or not: the script goes on to build.
rm -f "$work/calls"
env -u DISPLAY PATH="$work/bin:/usr/bin:/bin" timeout 20 bash "$source/scripts/run.sh" --version \
    >/dev/null 2>"$work/stderr"
grep -q "no X display" "$work/stderr" && fail "--version without DISPLAY was refused"
grep -q "^cmake -S $source -B $source/build-release " "$work/calls" 2>/dev/null ||
    fail "--version without DISPLAY did not build the program"
rm -f "$work/calls"

# With a display where no server runs: the stand-in cmake builds nothing, and a program built
# earlier in build-release/ ends at once for want of a server (the time limit holds either way).
env DISPLAY=:999 PATH="$work/bin:/usr/bin:/bin" timeout 20 bash "$source/scripts/run.sh" \
    >/dev/null 2>&1
installed=$(grep 'apt-get install' "$work/calls" 2>/dev/null)
case " $installed " in
*" build-essential "*"fonts-dejavu-core"*) ;;
*) fail "it did not install what building needs: $installed" ;;
esac
for tool in libgtest-dev libbenchmark-dev xvfb xdotool clang clang-format; do
    case " $installed " in *" $tool "*) fail "it installs the test tool $tool" ;; esac
done
grep -q "^cmake -S $source -B $source/build-release .*-DVANTREL_TESTS=OFF" "$work/calls" ||
    fail "it did not configure build-release/ without tests: $(grep '^cmake' "$work/calls")"

[ "$failures" -eq 0 ] || exit 1
echo "scripts/run.sh: without DISPLAY the message and code 1 before installing or building;"
echo "with one, the packages for building and running only, into build-release/"
