#!/usr/bin/env bash
# The main job: builds what it runs (the four libraries, the stand-in platform,
# the host program and the sample tool; the tests and benchmarks are built by
# tools/test.sh), makes the sample drawing with the sample tool (the system's
# own classes, in full-application mode), opens it with the stand-in host
# program through ZoltDBX, and leaves the drawing, its pictures and its
# property listing in one output folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset default
cmake --build --preset default -j "$jobs" --target ZoltGeom ZoltEntity ZoltVariable ZoltDBX zolthost zoltsample
bin=build/default/bin
out="$PWD/build/main-job"
rm -rf "$out"
mkdir -p "$out"
"$bin/zoltsample" "$out"
"$bin/zolthost" --out "$out" --save "$out/sample-saved-again.dxf" "$out/sample.dxf"
if command -v rsvg-convert >/dev/null 2>&1; then
  for picture in plan isometric; do rsvg-convert "$out/$picture.svg" -o "$out/$picture.png"; done
fi
echo
echo "The main job's output is in $out:"
echo "  sample.dxf and sample.dwg      the sample drawing in both forms"
echo "  plan.svg, isometric.svg (.png) the drawing as the host program regenerated it"
echo "  properties.txt                 every object's palette properties"
echo "  sample-saved-again.dxf         the drawing as the host program saved it again"
