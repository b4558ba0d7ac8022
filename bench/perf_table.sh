#!/usr/bin/env bash
# The performance table of the quiet conversion on generated bank statements
# (gen_bank_csv.py, kind split, seed 42), from paired runs: the two commands
# of a row alternate RUNS times and each figure is the median of its runs;
# peak memory is the largest resident size /usr/bin/time saw (%M).
#   bench/perf_table.sh
#   RUNS=5 bench/perf_table.sh
#   QUIRLON=build/quirlon WINDOW_BENCH=build/bench/bench_window_models bench/perf_table.sh
#   SMALL=10000 BIG=100000 bench/perf_table.sh      # a quick look
# The bare pass is ../shared/bench/baseline_cpp.cpp, built here; it writes
# to /dev/null, quirlon to a file (removed before every run). quirlon runs
# with --no-history: every run converts the same rows, which the history
# would otherwise leave out, and its database is not what is measured here.
# Generated files live in a temporary folder that is removed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shared=${SHARED:-$root/../shared}
RUNS=${RUNS:-3}
SMALL=${SMALL:-100000}
BIG=${BIG:-1000000}

quirlon=${QUIRLON:-}
window=${WINDOW_BENCH:-}
if [ -z "$quirlon" ]; then
  "$root/scripts/deps.sh" time
  export BUILD_DIR=${BUILD_DIR:-$root/build-bench}
  "$root/scripts/build.sh" -DQUIRLON_TESTS=OFF -DQUIRLON_BENCH=ON >/dev/null
  quirlon="$BUILD_DIR/quirlon"
  window=${window:-$BUILD_DIR/bench/bench_window_models}
fi
quirlon=$(readlink -f "$quirlon")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share" QT_QPA_PLATFORM=offscreen
g++ -O2 -std=c++17 -o "$work/baseline_cpp" "$shared/bench/baseline_cpp.cpp"
for n in "$SMALL" "$BIG"; do
  python3 "$shared/bench/gen_bank_csv.py" "$n" --kind split --seed 42 -o "$work/split_$n.csv"
done
has_ledger=no
if command -v ledger >/dev/null; then
  has_ledger=yes
  python3 "$shared/bench/gen_bank_csv.py" "$BIG" --kind ledger --seed 42 -o "$work/ledger_$BIG.csv"
fi

# The command NAME on a file of N rows, into the array cmd.
command_for() {
  local f="$work/split_$2.csv"
  case $1 in
    statement) cmd=("$quirlon" --no-history --account Checking --account-type Bank "$f" "$work/out.qbj") ;;
    plain) cmd=("$quirlon" --no-history --force "$f" "$work/out.qbj") ;;
    print) cmd=("$quirlon" --no-history --print "$f") ;;
    bare) cmd=("$work/baseline_cpp" journal "$f" split) ;;
    ledger) cmd=(ledger -f /dev/null convert "$work/ledger_$2.csv" --input-date-format %Y/%m/%d
                 --account assets:bank:checking --invert) ;;
  esac
}

# One run: its "seconds peakKB" appended to file. A run that fails stops the
# table: its time would stand for work that was not done.
once() {
  local into=$1; shift
  rm -f "$work/out.qbj"
  if ! /usr/bin/time -o "$work/time" -f "%e %M" "$@" >/dev/null 2>"$work/err"; then
    echo "failed: $*" >&2
    tail -n 5 "$work/err" >&2
    exit 1
  fi
  tail -n 1 "$work/time" >>"$into"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Paired runs of two commands on N rows, alternating; sets A_S, A_MB, B_S,
# B_MB (median seconds, largest peak).
paired() {
  local a=$1 b=$2 n=$3 i
  : >"$work/a"; : >"$work/b"
  for ((i = 0; i < RUNS; i++)); do
    command_for "$a" "$n"; once "$work/a" "${cmd[@]}"
    command_for "$b" "$n"; once "$work/b" "${cmd[@]}"
  done
  A_S=$(cut -d' ' -f1 "$work/a" | median); A_MB=$(($(cut -d' ' -f2 "$work/a" | sort -n | tail -n 1) / 1024))
  B_S=$(cut -d' ' -f1 "$work/b" | median); B_MB=$(($(cut -d' ' -f2 "$work/b" | sort -n | tail -n 1) / 1024))
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

printf '%s rows (kind split), median of %s paired runs; quirlon %s\n\n' "$BIG" "$RUNS" "$quirlon"
printf '| measure | quirlon s | reference s | ratio | quirlon peak MB | reference peak MB | goal |\n'
printf '|---|---|---|---|---|---|---|\n'

paired statement bare "$BIG"; ss=$A_S sm=$A_MB bs=$B_S bm=$B_MB
printf '| statement conversion vs bare pass | %s | %s | %s | %s | %s | ratio <= 2, <= 300 MB |\n' \
  "$ss" "$bs" "$(ratio "$ss" "$bs")" "$sm" "$bm"

paired plain bare "$BIG"; ps=$A_S pm=$A_MB bs2=$B_S bm2=$B_MB
printf '| plain conversion vs bare pass | %s | %s | %s | %s | %s | ratio <= 1.5, <= 250 MB |\n' \
  "$ps" "$bs2" "$(ratio "$ps" "$bs2")" "$pm" "$bm2"

paired print plain "$BIG"; rs=$A_S rpm=$A_MB ps2=$B_S pm2=$B_MB
printf '| --print vs plain conversion | %s | %s | %s | %s | %s | ratio <= 1.2, <= 350 MB |\n' \
  "$rs" "$ps2" "$(ratio "$rs" "$ps2")" "$rpm" "$pm2"

if [ "$has_ledger" = yes ]; then
  paired statement ledger "$BIG"; ss2=$A_S sm2=$A_MB ls=$B_S lm=$B_MB
  printf '| statement conversion vs ledger convert | %s | %s | %s (%sx faster) | %s | %s | >= 10x faster |\n' \
    "$ss2" "$ls" "$(ratio "$ss2" "$ls")" "$(ratio "$ls" "$ss2")" "$sm2" "$lm"
else
  printf '| statement conversion vs ledger convert | - | not installed | - | - | - | >= 10x faster |\n'
fi

if [ -n "$window" ] && [ -x "$window" ]; then
  : >"$work/w"
  for ((i = 0; i < RUNS; i++)); do
    QUIRLON_BENCH_FILE="$work/split_$BIG.csv" /usr/bin/time -o "$work/time" -f "%e %M" \
      "$window" --benchmark_filter='^BM_LoadIntoModels' >"$work/wout" 2>"$work/err" || {
      echo "failed: $window" >&2; tail -n 5 "$work/err" >&2; exit 1; }
    load_ms=$(awk '/^BM_LoadIntoModels/ { print $2; exit }' "$work/wout")
    echo "$(awk -v ms="$load_ms" 'BEGIN { printf "%.2f", ms / 1000 }') $(tail -n 1 "$work/time" | cut -d' ' -f2)" \
      >>"$work/w"
  done
  ws=$(cut -d' ' -f1 "$work/w" | median); wm=$(cut -d' ' -f2 "$work/w" | sort -n | tail -n 1)
  printf '| window: load into the models | %s | - | - | %s | - | <= 2.15 s, <= 500 MB |\n' "$ws" "$((wm / 1024))"
else
  printf '| window: load into the models | - | bench_window_models not built | - | - | - | <= 2.15 s, <= 500 MB |\n'
fi

paired statement bare "$SMALL"; s0=$A_S m0=$A_MB b0=$B_S
printf '| statement conversion, %s -> %s rows (bare pass: %s -> %s s) | %s | %s | %s | %s | %s | linear (%sx rows) |\n' \
  "$SMALL" "$BIG" "$b0" "$bs" "$ss" "$s0" "$(ratio "$ss" "$s0")" "$sm" "$m0" "$((BIG / SMALL))"
