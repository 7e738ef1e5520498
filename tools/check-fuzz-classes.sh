#!/usr/bin/env bash
# Every persistent class must be in the fuzz targets' class list, tests/fuzz/classes.txt, or be
# named there as a base; and every class named there must be one. Lists what is wrong and fails.
#
# A persistent class is an exported class of ZoltGeom or ZoltEntity that files itself (declares
# Open(IGeomFiler*), Open(CVrexFiler*), OpenInternal or a host filing override), or that derives
# from one (a class template among its bases counts as one); or a class of the stand-in host that
# files fields of its own (ZHOST_DECLARE_FILING).
set -euo pipefail
cd "$(dirname "$0")/.."
list=tests/fuzz/classes.txt
listed=$(grep -v '^[[:space:]]*#' "$list" | awk 'NF { print $1 }' | sort -u)
bases=$(grep -E '^# (base|not filed):' "$list" | sed -E 's/^# (base|not filed)://' | tr ' ' '\n' | awk 'NF' | sort -u)

# One line per class definition: "<name> <exported 0|1> <files 0|1> <host fields 0|1> <bases...>". A class
# template among the bases is a link of the chain like any class, and so is each of its arguments.
classes=$(find ZoltGeom entity platform/include/host -name '*.h' -print0 | xargs -0 awk '
  function flush() {
    if (name != "") print name, api, files, zhost, bases
    name = ""
  }
  function head(text,    n, parts, i, b) {
    # A helper template may derive from its argument (CGeomTypeOf<CGeomAccWallPart, kObjectAccessDoor>).
    gsub(/[<>]/, ",", text)
    sub(/\{.*/, "", text)
    if (text !~ /:/) return
    sub(/^[^:]*:/, "", text)
    n = split(text, parts, ",")
    for (i = 1; i <= n; ++i) {
      b = parts[i]
      gsub(/public|protected|private|virtual/, "", b)
      gsub(/[[:space:]]/, "", b)
      if (b != "") bases = bases " " b
    }
  }
  FNR == 1 { flush(); inhead = 0 }
  /^(class|struct) / && !/;[[:space:]]*$/ {
    flush()
    text = $0
    sub(/^(class|struct) /, "", text)
    api = (text ~ /^[A-Z_]+_API /) ? 1 : 0
    sub(/^[A-Z_]+_API /, "", text)
    name = text
    sub(/[^A-Za-z0-9_].*/, "", name)
    files = 0
    zhost = 0
    bases = ""
    inhead = 1
    headtext = text
    if (headtext ~ /\{/) { head(headtext); inhead = 0 }
    next
  }
  inhead { headtext = headtext " " $0; if ($0 ~ /\{/) { head(headtext); inhead = 0 } ; next }
  /^};/ { flush() }
  name != "" && /Open\((IGeomFiler|CVrexFiler)\*|OpenInternal\(|dwgInFields\(AcDbDwgFiler/ { files = 1 }
  name != "" && /ZHOST_DECLARE_FILING/ { zhost = 1 }
  END { flush() }')

# Persistent: files itself, or derives from a class that does (the host stand-in's classes only
# by their own fields: every host object derives from the host's filing base).
persistent=$(echo "$classes" | awk '
  { api[$1] = $2; files[$1] = $3; zhost[$1] = $4; nb[$1] = NF - 4
    for (i = 5; i <= NF; ++i) base[$1, i - 4] = $i
    host[$1] = ($1 ~ /^AcDb/) }
  function persists(c,    i) {
    if (c in memo) return memo[c]
    memo[c] = 0
    if (host[c]) return memo[c] = zhost[c]
    if (files[c]) return memo[c] = 1
    for (i = 1; i <= nb[c]; ++i) if (persists(base[c, i])) return memo[c] = 1
    return 0
  }
  END { for (c in api) if ((api[c] || host[c]) && persists(c)) print c }' | sort -u)

status=0
missing=$(comm -23 <(echo "$persistent") <(printf '%s\n' "$listed" "$bases" | sort -u))
if [ -n "$missing" ]; then
  echo "Persistent classes missing from $list (append one line each, see CONTRIBUTING.md):"
  echo "$missing" | sed 's/^/  /'
  status=1
fi
unknown=$(comm -13 <(echo "$persistent") <(printf '%s\n' "$listed" "$bases" | sort -u))
if [ -n "$unknown" ]; then
  echo "Named in $list but no persistent class of that name is declared:"
  echo "$unknown" | sed 's/^/  /'
  status=1
fi
[ "$status" -eq 0 ] && echo "all $(echo "$persistent" | wc -l) persistent classes are in $list"
exit "$status"
