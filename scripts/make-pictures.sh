#!/usr/bin/env bash
# Draws every picture of docs/ anew on the headless screen, with the fake machine and fixed
# figures, so that they show the look of today's code:
#   scripts/make-pictures.sh [OUTDIR]     (default docs/)
# docs/pictures/NAME.scn is a scenario script that makes docs/NAME.png (report.scn also
# report-4x.png); docs/controls.png comes from the controls' screenshot test and
# docs/small-sizes.png from scripts/make-small-sizes.sh. The test docs.pictures (tests/docs/)
# renders them all again and compares them pixel for pixel with the committed files.
# It builds its tools in build/ (VANTREL_BUILD_DIR names another); the test names the file that
# says where the built ones are in VANTREL_PICTURE_TOOLS instead.
set -euo pipefail
[ $# -le 1 ] || { echo "usage: $0 [OUTDIR]" >&2; exit 2; }
repo=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "${1:-$repo/docs}"
out=$(cd "${1:-$repo/docs}" && pwd)

tools=${VANTREL_PICTURE_TOOLS:-}
if [ -z "$tools" ]; then
  build=${VANTREL_BUILD_DIR:-$repo/build}
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=ON >/dev/null
  "$repo/scripts/quiet-build.sh" "$build" vantrel-picture-compare
  tools=$build/tests/docs/picture-tools.sh # written by tests/docs/CMakeLists.txt
fi
. "$tools"
export VANTREL_GLYPH_SHEET

# The program's windows: each script runs in OUTDIR, where its screenshots land.
for script in "$repo"/docs/pictures/*.scn; do
  (cd "$out" && "$VANTREL_SCENARIO" "$script" >/dev/null)
done
VANTREL_CONTROLS_PNG=$out/controls.png "$VANTREL_CONTROLS_TESTS" \
  --gtest_filter=ScreenshotTest.EveryControlOnOneForm >/dev/null
"$repo/scripts/make-small-sizes.sh" "$out/small-sizes.png" >/dev/null
ls "$out"/*.png
