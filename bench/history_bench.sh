#!/usr/bin/env bash
# What the conversion history adds to the quiet conversion of the generated
# million-row statement (split kind, seed 42): the CPU time (user + system)
# of the run without history (--no-history), with an empty history, and with
# a history of ten million rows of other accounts and earlier years, each
# run starting from the same history. Then bench_history's figures for the
# history's own steps. Files go to build-bench/data (not committed).
#   bench/history_bench.sh
#   ROWS=100000 RUNS=1 bench/history_bench.sh
#   QUIRLON=build/quirlon bench/history_bench.sh   # programs already built (with -DQUIRLON_BENCH=ON)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gen=${GEN:-$root/../shared/bench/gen_bank_csv.py}
ROWS=${ROWS:-1000000}
# Shared machines are noisy: each figure is the least CPU time of RUNS runs.
RUNS=${RUNS:-3}
export BUILD_DIR=${BUILD_DIR:-$root/build-bench}
. "$root/bench/measure.sh"
quirlon=$(benchQuirlon)
quirlon=$(readlink -f "$quirlon")
bench="$(dirname "$quirlon")/bench/bench_history"
data="$BUILD_DIR/data"; mkdir -p "$data"
export XDG_CONFIG_HOME="$BUILD_DIR/config" XDG_DATA_HOME="$BUILD_DIR/share"
history="$XDG_DATA_HOME/Tallyworks/Quirlon-history.sqlite"
input="$data/split_$ROWS.csv"
[ -s "$input" ] || python3 "$gen" "$ROWS" --kind split --seed 42 -o "$input"
background="$data/history_10m_$ROWS.sqlite"
[ -s "$background" ] || HISTORY_BENCH_FILE="$input" "$bench" --make-background "$background"

# cpu HISTORY_SOURCE ARGS...: the least user+system seconds of RUNS runs,
# each from a copy of HISTORY_SOURCE ("none": no history file).
cpu() {
  local source=$1; shift
  local t best=""; t=$(mktemp)
  for _ in $(seq "$RUNS"); do
    rm -f "$history" "$history-wal" "$history-shm"
    mkdir -p "$(dirname "$history")"
    [ "$source" = none ] || cp "$source" "$history"
    /usr/bin/time -o "$t" -f "%U %S" "$quirlon" "$@" >/dev/null 2>&1 || true
    best=$(awk -v best="$best" '{ s = $1 + $2; if (best == "" || s < best) best = s; print best }' "$t")
  done
  rm -f "$t"
  echo "$best"
}

statement=(--account Checking --account-type Bank "$input" "$data/history.qbj")
off=$(cpu none --no-history "${statement[@]}")
empty=$(cpu none "${statement[@]}")
full=$(cpu "$background" "${statement[@]}")
printf '| rows | --no-history s | empty history s | 10M-row history s |\n|---|---|---|---|\n'
awk -v n="$ROWS" -v a="$off" -v b="$empty" -v c="$full" 'BEGIN {
  printf "| %d | %.2f | %.2f (%+.1f%%) | %.2f (%+.1f%%) |\n", n, a, b, (b / a - 1) * 100, c, (c / a - 1) * 100 }'

HISTORY_BENCH_FILE="$input" "$bench" --benchmark_counters_tabular=true
