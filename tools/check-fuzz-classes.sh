#!/usr/bin/env bash
# Every persistent class of ZoltGeom and ZoltEntity (a class that declares Open(IGeomFiler*) or
# dwgInFields) must be in the fuzz targets' class list, tests/fuzz/classes.txt, or be named there
# as a base. Lists the missing ones and fails when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
list=tests/fuzz/classes.txt
known=$( { grep -v '^[[:space:]]*#' "$list" | awk 'NF { print $1 }'
           grep '^# base:' "$list" | sed 's/^# base://' | tr ' ' '\n'; } | sort -u)
declared=$(find ZoltGeom entity -name '*.h' -print0 | xargs -0 awk '
  /^class [A-Z_]+_API C[A-Za-z0-9_]+/ { cls = $3 }
  /^};/ { cls = "" }
  cls != "" && /Open\(IGeomFiler\*|dwgInFields\(/ { print cls }' | sort -u)
missing=$(comm -23 <(echo "$declared") <(echo "$known"))
if [ -n "$missing" ]; then
  echo "Persistent classes missing from $list (append one line each, see CONTRIBUTING.md):"
  echo "$missing" | sed 's/^/  /'
  exit 1
fi
echo "all $(echo "$declared" | wc -l) persistent classes are in $list"
