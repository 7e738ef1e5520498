#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, every library instrumented, the sanitizers
# on) and runs them: fuzz_dwg and fuzz_dxf over each class's record readers and what the host asks
# of the entities they read; fuzz_drawing over whole drawing files, read, drawn, listed and saved
# again.
#
#   bash tools/fuzz.sh ci         CI: the host program of this build opens the sample drawing;
#                                 then replays the seed corpus and every stored reproducer
#                                 (tests/fuzz/crashes), then fuzzes each way (DWG records, DXF
#                                 records, whole drawings) for 30 seconds; any finding or
#                                 sanitizer report fails. One summary line per step; each run's
#                                 progress is in build/fuzz/<replay|fuzz>-<way>.log
#   bash tools/fuzz.sh [minutes]  a campaign on every core (ZOLT_FUZZ_JOBS cores when set), 10
#                                 minutes unless given, then the executions per record class
#
# A finding's input is written under build/fuzz/findings. Once it is mended, keep it as
# tests/fuzz/crashes/<dwg|dxf>-<class>-<what> (the file as written: its first byte names the class),
# or drawing-<what> for a whole drawing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=${ZOLT_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}  # cores to use
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"

bin=build/fuzz/bin
seeds=build/fuzz/tests/fuzz/corpus
findings=build/fuzz/findings
mkdir -p "$findings"
# A count read from a record never sizes an allocation: no single allocation may reach 64 MB.
# Records are short; a whole drawing may be as long as the sample drawing.
opts_of() {
  local len=16384
  [ "$1" = drawing ] && len=524288
  echo -malloc_limit_mb=64 -max_len=$len -print_final_stats=0
}

if [ "${1:-}" = ci ]; then
  # The host program of this build, sanitizers and all, makes and opens the sample drawing in both
  # forms and saves it again: what the fuzz targets do not run (its own calls, such as the loader's
  # entry point through the type it is declared with) is checked here, and any report fails.
  sample=build/fuzz/sample
  rm -rf "$sample"
  mkdir -p "$sample"
  log=build/fuzz/host-program.log
  ( "$bin/zoltsample" "$sample" || exit 1
    for form in dxf dwg; do
      "$bin/zolthost" --quiet --out "$sample/$form" --save "$sample/saved-again.$form" "$sample/sample.$form" ||
        exit 1
    done ) > "$log" 2>&1 || { tail -n 40 "$log"; echo "fuzz: the host program fails on the sample drawing"; exit 1; }
  echo "zolthost: the sample drawing opened, drawn, listed and saved in both forms under the sanitizers ($log)"
  for way in dwg dxf drawing; do
    read -r -a opts <<< "$(opts_of $way)"
    log=build/fuzz/replay-$way.log
    { find "$seeds/$way" -type f; find tests/fuzz/crashes -type f -name "$way-*"; } | tr '\n' '\0' |
      xargs -0 "$bin/fuzz_$way" "${opts[@]}" -artifact_prefix="$findings/$way-" > "$log" 2>&1 ||
      { tail -n 40 "$log"; echo "fuzz: a stored $way input fails"; exit 1; }
    echo "fuzz_$way: $(grep -c '^Executed' "$log") stored inputs replayed, no failure ($log)"
  done
  for way in dwg dxf drawing; do
    read -r -a opts <<< "$(opts_of $way)"
    work=build/fuzz/work/$way
    log=build/fuzz/fuzz-$way.log
    mkdir -p "$work"
    "$bin/fuzz_$way" "${opts[@]}" -max_total_time=30 -artifact_prefix="$findings/$way-" "$work" "$seeds/$way" \
      > "$log" 2>&1 || { tail -n 40 "$log"; echo "fuzz: fuzz_$way found a failing input (under $findings)"; exit 1; }
    # libFuzzer's last status line: "#<runs> DONE cov: <n> ft: <n> corp: <items>/<size> ... exec/s: <n> ..."
    awk -v way="$way" -v file="$log" '
      /^#[0-9]+/ { runs = substr($1, 2); for (i = 2; i < NF; ++i) { if ($i == "cov:") cov = $(i + 1);
                   if ($i == "corp:") corp = $(i + 1); if ($i == "exec/s:") rate = $(i + 1) } }
      END { printf "fuzz_%s: 30 seconds, %s runs (%s a second), coverage %s, corpus %s, no finding (%s)\n",
                   way, runs, rate, cov, corp, file }' "$log"
  done
  exit 0
fi

minutes=${1:-10}
stats=build/fuzz/stats
rm -f "$stats"
workers=$(( jobs / 3 > 0 ? jobs / 3 : 1 ))
pids=()
for way in dwg dxf drawing; do
  read -r -a opts <<< "$(opts_of $way)"
  work=build/fuzz/work/$way
  mkdir -p "$work"
  ZOLT_FUZZ_STATS="$PWD/$stats" "$bin/fuzz_$way" "${opts[@]}" -fork="$workers" \
    -max_total_time=$(( minutes * 60 )) -artifact_prefix="$findings/$way-" "$work" "$seeds/$way" \
    > "build/fuzz/$way.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
echo "executions per class ($minutes minutes, $jobs cores):"
awk '{ runs[$2] += $3; way[$1] += $3; if (!($2 in order)) order[$2] = n++ }
     END { for (c in order) names[order[c]] = c
           for (i = 0; i < n; ++i) printf "  %-22s %12d\n", names[i], runs[names[i]]
           printf "  %-22s %12d\n  %-22s %12d\n", "(dwg)", way["dwg"], "(dxf)", way["dxf"] }' "$stats"
[ "$status" -eq 0 ] || { echo "fuzz: findings under $findings (logs: build/fuzz/<dwg|dxf|drawing>.log)"; exit 1; }
