#!/usr/bin/env bash
# Builds every library and test suite under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test; then builds the optimised
# configuration and the clang one, both with warnings as errors, and runs the
# tests in them too (an optimiser or another compiler finds what the sanitized
# build does not). Last, the fuzz targets over the record readers: their seeds
# and stored reproducers replayed, then a minute of fuzzing (tools/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
for preset in asan release-werror clang; do
  echo "== $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
bash tools/fuzz.sh ci
