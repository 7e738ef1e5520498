#!/usr/bin/env bash
# ZoltGeom's folders stand in layers, lowest first: a file includes headers of its own layer and of
# the layers below it, never of a layer above. Every folder of the library is on its include path
# (headers go by bare name), so the build cannot keep this; this check does. Lists every include
# that reaches up and every folder that is in no layer, and fails when there is any.
set -euo pipefail
cd "$(dirname "$0")/.."

# One layer a line, lowest first; a folder stands for itself and every folder below it that is not
# listed on its own. The library's root holds only its export macro, below every layer.
layers='
kernel
model
conn
acc
ent
ent/duct ent/pipe ent/building ent/annotation
place
module
'

# One awk over every file, so that each include finds its header wherever it lives.
# shellcheck disable=SC2046
awk -v layers="$layers" '
function folder(path) { sub(/\/[^\/]*$/, "", path); return path }
# The layer of a folder of the library: 0 for the root, -1 for a folder in no layer.
function rank(dir,   rel, f, best, bestlen) {
    if (dir == "ZoltGeom") return 0
    rel = substr(dir, length("ZoltGeom/") + 1)
    best = -1; bestlen = 0
    for (f in rankOf) {
        if ((rel == f || index(rel, f "/") == 1) && length(f) > bestlen) { best = rankOf[f]; bestlen = length(f) }
    }
    return best
}
BEGIN {
    n = split(layers, lines, "\n"); r = 0
    for (i = 1; i <= n; ++i) {
        if (lines[i] !~ /[^ ]/) continue
        ++r; name[r] = lines[i]
        m = split(lines[i], fs, " ")
        for (j = 1; j <= m; ++j) rankOf[fs[j]] = r
    }
}
FNR == 1 {
    dir = folder(FILENAME)
    if (FILENAME ~ /\.h$/) {
        h = FILENAME; sub(/.*\//, "", h)
        if (h in home) { print "two headers named " h ": " home[h] " and " dir; bad = 1 }
        home[h] = dir
    }
}
/^[ \t]*#[ \t]*include[ \t]*"[^"\/]+"/ {
    h = $0; sub(/^[^"]*"/, "", h); sub(/".*/, "", h)
    ++nInc; incFile[nInc] = FILENAME; incHeader[nInc] = h
}
END {
    for (i = 1; i <= nInc; ++i) {
        h = incHeader[i]
        if (!(h in home)) continue  # the platform stand-in or the standard library
        from = folder(incFile[i]); to = home[h]
        rf = rank(from); rt = rank(to)
        if (rf < 0 && !(from in told)) { print from " is in no layer (tools/check-layers.sh)"; told[from] = 1; bad = 1 }
        if (rt < 0 && !(to in told)) { print to " is in no layer (tools/check-layers.sh)"; told[to] = 1; bad = 1 }
        if (rf >= 0 && rt > rf) {
            print incFile[i] " includes " h " from " to ", a layer above its own (" name[rf] ")"
            bad = 1
        }
    }
    exit bad
}' $(find ZoltGeom -name '*.h' -o -name '*.cpp' | sort)
