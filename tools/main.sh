#!/usr/bin/env bash
# The main job: builds the four deliverables and the stand-in platform.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset default
cmake --build --preset default -j "$jobs"
echo "Built the libraries into build/default/bin (the stand-in host program that opens drawings is not built yet):"
ls build/default/bin | grep -E '\.so$' || true
