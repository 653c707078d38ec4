#!/usr/bin/env bash
# Draws docs/small-sizes.png: the report's words in DejaVu Sans at the 8 pixels the report asks
# for, then the same and every printable Latin-1 character in the window's sans face at its
# smallest size, which an 8-pixel request gets; all 4 times enlarged.
#   scripts/make-small-sizes.sh [OUTPUT]     (default docs/small-sizes.png)
# It builds the sheet tool in build/ (VANTREL_BUILD_DIR names another), unless VANTREL_GLYPH_SHEET
# names a built one. scripts/make-pictures.sh calls it with the other pictures of docs/.
set -euo pipefail
# The character counts below cut the text where a UTF-8 locale does, whatever the caller's is.
export LC_ALL=C.UTF-8
out=$(realpath -m "${1:-$(dirname "$0")/../docs/small-sizes.png}")
cd "$(dirname "$0")/.."
sheet=${VANTREL_GLYPH_SHEET:-}
if [ -z "$sheet" ]; then
  build=${VANTREL_BUILD_DIR:-build}
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j 6 --target vantrel_glyph_sheet >/dev/null
  sheet=$build/platform/raster/vantrel-glyph-sheet
fi
words="Wxz äöüß [WindowsVerzeichnis] [Grafikauflösung] [WinSystemverzeichnis]"
ascii=$(printf '%b' "$(printf '\\x%02x' $(seq 33 126))")
latin1=$(printf '%s' "¡¢£¤¥¦§¨©ª«¬®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ")
"$sheet" "$out" 4 \
  "DejaVu Sans:-8:400:$words" \
  "MS Sans Serif:-8:400:$words" \
  "MS Sans Serif:-8:400:${ascii:0:47}" "MS Sans Serif:-8:400:${ascii:47}" \
  "MS Sans Serif:-8:400:${latin1:0:47}" "MS Sans Serif:-8:400:${latin1:47}" \
  "MS Sans Serif:-8:700:${ascii:0:47}" "MS Sans Serif:-8:700:${ascii:47}" \
  "MS Sans Serif:-8:700:${latin1:0:47}" "MS Sans Serif:-8:700:${latin1:47}"
echo "$out"
