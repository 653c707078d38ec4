#!/bin/sh
# desktop-test.sh ENTRY: the desktop entry is valid, and started as a desktop starts it (gio
# launch, GLib's reading of the Exec line) it runs the program in
# ${XDG_CONFIG_HOME:-$HOME/.config}/vantrel/, made when missing, for a home and a configuration
# directory with blanks, quotes and dollars in their names. A stand-in `vantrel` first in PATH
# writes where it runs.
set -u
entry=$(realpath "$1")
work=$(mktemp -d /tmp/vantrel-desktop-XXXXXX)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for tool in desktop-file-validate gio; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"

mkdir "$work/bin" "$work/cwd"
cat >"$work/bin/vantrel" <<STANDIN
#!/bin/sh
printf '%s\n%s\n' "\$PWD" "\$#" >"$work/said"
STANDIN
chmod +x "$work/bin/vantrel"

# launch HOME XDG_CONFIG_HOME|-: starts the entry with that environment (- leaves the variable
# unset) and prints where the stand-in ran, once it has (at most 10 s).
launch() {
    rm -f "$work/said"
    mkdir -p "$1"
    if [ "$2" = - ]; then
        (cd "$work/cwd" && env -i PATH="$work/bin:/usr/bin:/bin" HOME="$1" \
            timeout 10 gio launch "$entry")
    else
        (cd "$work/cwd" && env -i PATH="$work/bin:/usr/bin:/bin" HOME="$1" XDG_CONFIG_HOME="$2" \
            timeout 10 gio launch "$entry")
    fi
    tries=0
    while [ ! -s "$work/said" ] && [ "$tries" -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    cat "$work/said" 2>/dev/null
}

home="$work/a home"
config="$work/my \"config\" \$HOME \`x\` \\"
# Each case: HOME, XDG_CONFIG_HOME (- for unset), the directory the program is to run in.
check() {
    said=$(launch "$1" "$2")
    expected=$(printf '%s\n0' "$3")
    [ "$said" = "$expected" ] || fail "HOME=$1 XDG_CONFIG_HOME=$2: ran in '$said', not in '$3'"
    if [ -z "${4:-}" ] && [ "$(stat -c %a "$3" 2>/dev/null)" != 700 ]; then
        fail "$3 was not made with mode 700"
    fi
}
check "$home" - "$home/.config/vantrel"
check "$home" "" "$home/.config/vantrel"
check "$home" "$config" "$config/vantrel"
# A relative XDG_CONFIG_HOME is not to be used.
check "$home" "relative" "$home/.config/vantrel"
# A directory that is there already is taken as it is, with its settings file.
mkdir -p "$work/kept/vantrel" && chmod 755 "$work/kept/vantrel" && echo 255 >"$work/kept/vantrel/vantrel.ini"
check "$home" "$work/kept" "$work/kept/vantrel" existing
[ "$(cat "$work/kept/vantrel/vantrel.ini")" = 255 ] || fail "the settings file there was touched"

[ "$failures" -eq 0 ] || exit 1
echo "the desktop entry is valid and starts the program in its configuration directory"
