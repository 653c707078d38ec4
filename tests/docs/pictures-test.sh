#!/usr/bin/env bash
# pictures-test.sh SOURCE OUTDIR COMPARE: renders every picture of docs/ again with
# scripts/make-pictures.sh into OUTDIR and compares each with the committed file, pixel for pixel
# (COMPARE is vantrel-picture-compare). Fails for a picture that differs, for one in docs/ that no
# script makes, and for one a script makes that docs/ lacks.
set -u
source=$1 out=$2 compare=$3
rm -rf "$out"
mkdir -p "$out"
if ! "$source/scripts/make-pictures.sh" "$out" >/dev/null; then
  echo "FAIL: scripts/make-pictures.sh could not render the pictures"
  exit 1
fi

failures=0
for committed in "$source"/docs/*.png; do
  name=$(basename "$committed")
  if [ ! -e "$out/$name" ]; then
    echo "FAIL: no script makes docs/$name (see scripts/make-pictures.sh)"
    failures=$((failures + 1))
  elif ! "$compare" "$committed" "$out/$name"; then
    failures=$((failures + 1))
  fi
done
for rendered in "$out"/*.png; do
  [ -e "$source/docs/$(basename "$rendered")" ] || {
    echo "FAIL: docs/$(basename "$rendered") is made but not committed"
    failures=$((failures + 1))
  }
done
if [ "$failures" -ne 0 ]; then
  echo "$failures of the pictures in docs/ are not what the code draws today; when the change of"
  echo "the look is meant, renew them with: scripts/make-pictures.sh (rendered ones: $out)"
  exit 1
fi
echo "every picture in docs/ is what scripts/make-pictures.sh draws today"
