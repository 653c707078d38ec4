#!/bin/sh
# run-build-test.sh SOURCE: scripts/run.sh shows the build's progress only when the build does
# work, on standard error; standard output is the program's alone, a failed build stops it before
# the program runs, and nothing is left in the checkout but the ignored build folder. The scripts
# run in a copy of the checkout's scripts/, with stand-ins for cmake (which says what the case
# gives it), the package tools and the built program.
set -u
source=$1
work=$(mktemp -d /tmp/vantrel-run-build-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
repo=$work/repo
mkdir -p "$work/bin" "$repo/scripts" "$repo/build-release/app"
cp "$source/scripts/run.sh" "$source/scripts/install-deps.sh" "$source/scripts/quiet-build.sh" \
    "$repo/scripts/"
for tool in apt-get sudo dpkg-query; do
    printf '#!/bin/sh\nexit 0\n' > "$work/bin/$tool"
done
# dpkg-query finds every package installed.
printf '#!/bin/sh\nprintf "install ok installed"\n' > "$work/bin/dpkg-query"
# cmake: configuring says nothing; a build prints the case's lines and ends with its code.
cat > "$work/bin/cmake" <<STUB
#!/bin/sh
[ "\$1" = --build ] || exit 0
cat "$work/build-says"
exit \$(cat "$work/build-code")
STUB
printf '#!/bin/sh\necho "Vantrel 2.0"\n' > "$repo/build-release/app/vantrel"
chmod +x "$work/bin/"* "$repo/build-release/app/vantrel"
before=$(cd "$repo" && find . -path ./build-release -prune -o -print | sort)

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# name | what the build prints | its exit code | the lines that must show on standard error
# (a | between them), or "" for none
while IFS='|' read -r name says code shows; do
    printf '%b' "$says" > "$work/build-says"
    echo "$code" > "$work/build-code"
    env PATH="$work/bin:/usr/bin:/bin" timeout 20 bash "$repo/scripts/run.sh" --version \
        >"$work/stdout" 2>"$work/stderr"
    status=$?
    if [ "$code" -eq 0 ]; then
        [ "$status" -eq 0 ] || fail "$name: exit code $status"
        [ "$(cat "$work/stdout")" = "Vantrel 2.0" ] ||
            fail "$name: standard output is not the program's alone: $(cat "$work/stdout")"
    else
        [ "$status" -ne 0 ] || fail "$name: a failed build ends with code 0"
        [ ! -s "$work/stdout" ] || fail "$name: the program ran after a failed build"
    fi
    if [ -z "$shows" ]; then
        [ ! -s "$work/stderr" ] || fail "$name: it printed: $(cat "$work/stderr")"
    else
        printf '%s\n' "$shows" | tr '|' '\n' > "$work/wanted"
        grep -v -x -F -f "$work/wanted" "$work/stderr" > "$work/extra"
        [ ! -s "$work/extra" ] || fail "$name: it printed more: $(cat "$work/extra")"
        while read -r line; do
            grep -q -x -F "$line" "$work/stderr" || fail "$name: \"$line\" did not show"
        done < "$work/wanted"
    fi
done <<'CASES'
up to date (Make)|[  4%] Built target vantrel_host\n[ 13%] Built target vantrel_raster\n[100%] Built target vantrel\n|0|
up to date (Make, directories)|gmake[1]: Entering directory '/x'\n[100%] Built target vantrel\ngmake[1]: Leaving directory '/x'\n|0|
up to date (Ninja)|ninja: no work to do.\n|0|
one file rebuilt|Consolidate compiler generated dependencies of target vantrel\n[ 4%] Built target vantrel_host\n[ 98%] Building CXX object app/CMakeFiles/vantrel.dir/Main.cpp.o\n[100%] Linking CXX executable vantrel\n[100%] Built target vantrel\n|0|[ 98%] Building CXX object app/CMakeFiles/vantrel.dir/Main.cpp.o|[100%] Linking CXX executable vantrel
a failed build|[ 4%] Built target vantrel_host\nMain.cpp:3:1: error: expected declaration\ngmake: *** [Makefile:91: all] Error 2\n|2|Main.cpp:3:1: error: expected declaration|gmake: *** [Makefile:91: all] Error 2
CASES

after=$(cd "$repo" && find . -path ./build-release -prune -o -print | sort)
[ "$before" = "$after" ] || fail "it left files in the checkout: $(echo "$after" | grep -vxF "$before")"

[ "$failures" -eq 0 ] || exit 1
echo "scripts/run.sh: the build's progress only when it builds, on standard error; a failed"
echo "build stops it; nothing left in the checkout"
