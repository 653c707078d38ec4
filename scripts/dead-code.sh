#!/usr/bin/env bash
# Lists the functions of the platform (platform/**) that nothing built from the tree calls: not the
# program, not a test, benchmark, fuzz target or the scenario runner. Exits 1 with the list when it
# finds any, 0 when every function is used, 2 when it cannot tell.
#     scripts/dead-code.sh BUILD_DIR
# BUILD_DIR is a built Release, RelWithDebInfo or MinSizeRel build without sanitizers, with the
# tests and benchmarks: the normal build of scripts/test.sh, where it runs as the CTest test
# deadcode.Platform (tests/deadcode/ writes the lists of executables and objects it reads).
#
# Two passes, each made to report no function that is in fact used, at the price of missing some
# that are not:
#
# Out-of-line functions (defined in a .cpp): the build puts each function in a section of its own
# and the linker drops every section nothing reaches, so a function of the platform's objects that
# no executable kept is reached by none of them. Whatever keeps a section counts: a call, the vtable
# of a class something constructs (a virtual function no one calls is not found), a table of
# setters (TClassInfo::Register) or handlers, a pointer passed as a callback. A clone (.constprop,
# .isra, .part, .cold) counts for its function. A call the optimiser inlined and folded away leaves
# nothing behind, so each file that defines a dropped function is compiled again without
# optimisation, and a function reachable there from what an executable kept is used. The fuzz
# targets are linked for this by the normal compiler too (tests/deadcode/).
#
# Functions defined in a header or a class body (inline: no symbol unless used), and any other
# ctags finds in platform/**: by name. One is dead when its name appears nowhere in the tree's code
# (platform, program, tests, bench, fuzz; comments left out) but at its own definitions. Names that
# the language or the standard library call without writing them (constructors, destructors,
# operators, begin/end, allocator members, what) and overrides (called through their base) are
# left out. Functions of one name keep each other, and a function that only a dead one calls is
# found once that one is deleted.
#
# A function that only code outside the build calls (a tool built on demand, such as
# vantrel-glyph-sheet, unless it is built) shows as dead.
set -euo pipefail
export LC_ALL=C
if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
lists=$build/tests/deadcode
for list in executables platform-objects; do
    if [ ! -s "$lists/$list.txt" ]; then
        echo "dead-code: $lists/$list.txt is missing: configure a size build with tests" >&2
        exit 2
    fi
done
mapfile -t executables < <(grep -v '^$' "$lists/executables.txt")
mapfile -t objects < <(grep -v '^$' "$lists/platform-objects.txt")
# Tools built only when asked, or for another target (the font renderer of app/): where built.
if [ -f "$lists/tools.txt" ]; then
    while read -r tool; do
        if [ -n "$tool" ] && [ -f "$tool" ]; then executables+=("$tool"); fi
    done <"$lists/tools.txt"
fi
for file in "${executables[@]}" "${objects[@]}"; do
    if [ ! -f "$file" ]; then
        echo "dead-code: $file is missing: build first (cmake --build $build)" >&2
        exit 2
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A clone of a function is its function.
base_name() { sed -E 's/\.(constprop|isra|part|cold|localalias)(\.[0-9]+)*//g'; }

# --- Out-of-line functions ------------------------------------------------------------------------
# Every function and datum an executable holds (the linker dropped the rest).
for exe in "${executables[@]}"; do
    nm --defined-only "$exe" | awk 'NF >= 3 { print $3 }'
done | base_name | sort -u >"$work/kept"
# The platform's out-of-line functions, with the object that defines each.
for object in "${objects[@]}"; do
    nm --defined-only "$object" | awk -v o="$object" '$2 ~ /^[Tt]$/ && $3 !~ /^_GLOBAL__/ {
        print $3 "\t" o }'
done | base_name | sort -u >"$work/defined"
# Those no executable kept.
join -t $'\t' -v 1 "$work/defined" "$work/kept" >"$work/dropped"

# The compiler may have inlined a dropped function into a used one of its own file and folded the
# call away, leaving no trace in the object. So each file that defines a dropped function is
# compiled once more as it was but without optimisation (every call a call) and a function counts
# as used when it is reachable in that object from what an executable kept: through the
# relocations from section to section, functions and data (vtables, tables, pointers) alike.
unreachable() { # OBJECT (compiled at -O0) CANDIDATES: prints the candidates not reachable from kept
    readelf -SrsW "$1" | awk -v kept="$work/kept" -v candidates="$2" '
        BEGIN {
            while ((getline name <kept) > 0) keep[name] = 1
            while ((getline name <candidates) > 0) candidate[name] = 1
        }
        /^  \[ *[0-9]+\] / {
            line = $0
            sub(/^ *\[ */, "", line)
            index_ = line + 0
            sub(/^[0-9]+\] */, "", line)
            split(line, f, " ")
            section[index_] = f[1]
            next
        }
        /^Relocation section / {
            from = $3
            gsub(/\047/, "", from)
            sub(/^\.rela?/, "", from)
            next
        }
        /^Symbol table / { from = ""; next }
        from != "" && $1 ~ /^[0-9a-f]+$/ && NF >= 5 { edges[from] = edges[from] " " $5; next }
        /^ *[0-9]+: [0-9a-f]+ / && NF >= 8 && $7 ~ /^[0-9]+$/ {
            at[$8] = section[$7]
            if ($8 in keep) { root[section[$7]] = 1; linked = 1 }
        }
        END {
            # A file linked into an executable runs its static initialisers there.
            if (linked) { root[".init_array"] = 1; root[".ctors"] = 1 }
            n = 0
            for (s in root) { queue[++n] = s; seen[s] = 1 }
            for (i = 1; i <= n; i++) {
                count = split(edges[queue[i]], targets, " ")
                for (j = 1; j <= count; j++) {
                    t = targets[j]
                    s = (t ~ /^\./) ? t : ((t in at) ? at[t] : "")
                    if (s != "" && !(s in seen)) { seen[s] = 1; queue[++n] = s }
                }
            }
            for (c in candidate) if ((c in at) && !(at[c] in seen)) print c
        }'
}
# The compile command of an object, from the build's compile_commands.json.
compile_command() {
    awk -v object="$1" '
        /"directory":/ { dir = $0; sub(/^[^:]*: *"/, "", dir); sub(/",? *$/, "", dir) }
        /"command":/ {
            cmd = $0
            sub(/^[^:]*: *"/, "", cmd); sub(/",? *$/, "", cmd)
            gsub(/\\"/, "\"", cmd)
            out = cmd
            sub(/.* -o /, "", out); sub(/ .*/, "", out)
            if (out !~ /^\//) out = dir "/" out
            if (out == object) { print dir; print cmd; exit }
        }' "$build/compile_commands.json"
}
: >"$work/dead-out-of-line"
if [ -s "$work/dropped" ]; then
    if [ ! -f "$build/compile_commands.json" ]; then
        echo "dead-code: $build/compile_commands.json is missing" >&2
        exit 2
    fi
    mapfile -t holders < <(cut -f2 "$work/dropped" | sort -u)
    n=0
    for object in "${holders[@]}"; do
        n=$((n + 1))
        mapfile -t how < <(compile_command "$object")
        if [ ${#how[@]} -ne 2 ]; then
            echo "dead-code: no compile command for $object" >&2
            exit 2
        fi
        plain=$work/plain$n.o
        # Into a file of its own, and writing no dependency file of the build's.
        command=$(echo "${how[1]}" |
            sed -E 's# -o [^ ]+# -o '"$plain"'#; s# -M(M?D|[TFQ] [^ ]+)##g')
        if ! (cd "${how[0]}" && eval "$command -O0 -fno-inline -g1 -w -ffunction-sections \
                -fdata-sections"); then
            echo "dead-code: cannot compile $object again without optimisation" >&2
            exit 2
        fi
        awk -F'\t' -v o="$object" '$2 == o { print $1 }' "$work/dropped" >"$work/candidates$n"
        unreachable "$plain" "$work/candidates$n" | sort |
            awk -v o="$plain" '{ print $0 "\t" o }' >>"$work/dead-out-of-line"
    done
fi

# Where each is defined (from the object compiled again), for the report: "file:line<TAB>name".
located=()
while IFS=$'\t' read -r symbol object; do
    where=$(nm -l --defined-only "$object" 2>/dev/null |
        awk -v s="$symbol" '$3 == s && !done { print $4; done = 1 }')
    where=${where#"$root"/}
    located+=("${where:-?}"$'\t'"$(echo "$symbol" | c++filt)")
done <"$work/dead-out-of-line"

# --- Functions defined inline, by name ------------------------------------------------------------
cd "$root"
code_dirs=(platform app monitor sysinfo components info packaging tests bench fuzz)
mapfile -t code_files < <(find "${code_dirs[@]}" -type f \( -name '*.h' -o -name '*.cpp' \
    -o -name '*.c' -o -name '*.dfm' -o -name '*.scn' \) | sort)
# Every identifier of the tree's code with the times it appears, comments left out.
awk '
    {
        line = $0
        out = ""
        while (line != "") {
            if (block) {
                end = index(line, "*/")
                if (end == 0) { line = ""; break }
                line = substr(line, end + 2)
                block = 0
                continue
            }
            if (match(line, /\/\/|\/\*|"([^"\\]|\\.)*"|\047([^\047\\]|\\.)+\047/) == 0) {
                out = out line
                break
            }
            token = substr(line, RSTART, RLENGTH)
            out = out substr(line, 1, RSTART - 1)
            line = substr(line, RSTART + RLENGTH)
            if (token == "//") break
            if (token == "/*") { block = 1; continue }
            out = out " " token " "
        }
        n = split(out, words, /[^A-Za-z0-9_]+/)
        for (i = 1; i <= n; i++) if (words[i] ~ /^[A-Za-z_]/) count[words[i]]++
    }
    END { for (w in count) print w "\t" count[w] }' "${code_files[@]}" | sort >"$work/counts"

# Every function defined in the platform: name, file, line, scope, signature, properties.
mapfile -t platform_files < <(find platform -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
ctags -f - --language-force=C++ --kinds-C++=f --fields=+nKS '--fields-C++=+{properties}' \
    --extras=-F "${platform_files[@]}" | awk -F'\t' '{
        line = ""; scope = ""; signature = "()"; properties = ""
        for (i = 4; i <= NF; i++) {
            if ($i ~ /^line:/) line = substr($i, 6)
            else if ($i ~ /^signature:/) signature = substr($i, 11)
            else if ($i ~ /^properties:/) properties = substr($i, 12)
            else if ($i ~ /^(class|struct|namespace|union):/) {
                scope = $i
                sub(/^[a-z]+:/, "", scope)
            }
        }
        print $1 "\t" $2 "\t" line "\t" scope "\t" signature "\t" properties
    }' | sort >"$work/definitions"
# A name is dead when it appears only where it is defined.
cut -f1 "$work/definitions" | uniq -c | awk '{ print $2 "\t" $1 }' >"$work/defined-names"
join -t $'\t' "$work/defined-names" "$work/counts" | awk -F'\t' '$3 <= $2 { print $1 }' \
    >"$work/unused-names"
mapfile -t inline_dead < <(
    join -t $'\t' "$work/unused-names" "$work/definitions" | awk -F'\t' '
        # Called by the language or the standard library, not by name: range for, structured
        # bindings, allocators and containers, exceptions.
        $1 ~ /^(main|begin|end|rbegin|rend|cbegin|cend|size|data|swap|get|what)$/ { next }
        $1 ~ /^(allocate|deallocate|construct|destroy|max_size)$/ { next }
        $1 == "select_on_container_copy_construction" { next }
        $1 ~ /^operator/ { next }
        # An override is called through its base, which may be the standard library'"'"'s.
        $6 ~ /(^|,)(override|final)(,|$)/ { next }
        { n = split($4, parts, "::") }
        n > 0 && parts[n] == $1 { next }
        {
            name = ($4 == "") ? $1 : $4 "::" $1
            print $2 ":" $3 "\t" name $5
        }')

# --- Report ---------------------------------------------------------------------------------------
# One line a definition: a function the first pass found is not listed again by name.
long_string='std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >'
mapfile -t found < <(printf '%s\n' "${located[@]}" "${inline_dead[@]}" | grep -v '^$' |
    awk -F'\t' '!($1 in seen) { seen[$1] = 1; print }' | sed "s/$long_string/std::string/g" | sort)
if [ ${#found[@]} -eq 0 ]; then
    echo "dead-code: every function of the platform is used ($(wc -l <"$work/defined")" \
        "out of line against ${#executables[@]} executables, $(wc -l <"$work/definitions") by name)"
    exit 0
fi
echo "dead-code: functions of the platform that nothing built from the tree calls" \
    "(${#found[@]}; delete them):"
printf '%s\n' "${found[@]}" | awk -F'\t' '{ printf "  %-48s %s\n", $1, $2 }'
exit 1
