#!/usr/bin/env bash
# Times the quiet conversion of generated bank files as journal lines and as
# a statement (--account, --account-type), with peak memory, so the cost of
# the two-line entries shows beside the plain run. Files go to
# build-bench/data (not committed).
#   bench/statement_bench.sh                  # 10000 and 100000 rows
#   SIZES="1000000" bench/statement_bench.sh
#   QUIRLON=build/quirlon bench/statement_bench.sh   # a program already built
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gen=${GEN:-$root/../shared/bench/gen_bank_csv.py}
SIZES=${SIZES:-"10000 100000"}
KINDS=${KINDS:-"split euro"}
# Shared machines are noisy: each figure is the fastest of RUNS runs.
RUNS=${RUNS:-3}
export BUILD_DIR=${BUILD_DIR:-$root/build-bench}
. "$root/bench/measure.sh"
quirlon=$(benchQuirlon)
data="$BUILD_DIR/data"; mkdir -p "$data"
export XDG_CONFIG_HOME="$BUILD_DIR/config" # no stored options, no profiles
# Each run converts the same rows again: the history would leave them out.
export XDG_DATA_HOME="$BUILD_DIR/share"
export QT_QPA_PLATFORM=offscreen

printf '| kind | rows | journal lines s / MB | statement s / MB |\n'
printf '|---|---|---|---|\n'
for n in $SIZES; do
  for kind in $KINDS; do
    f="$data/${kind}_$n.csv"
    [ -s "$f" ] || python3 "$gen" "$n" --kind "$kind" --seed 42 -o "$f"
    read -r ps pm <<<"$(measure "$quirlon" --force "$f" "$data/plain.qbj")"
    read -r ss sm <<<"$(measure "$quirlon" --no-history --account Checking --account-type Bank "$f" "$data/statement.qbj")"
    printf '| %s | %s | %s / %s | %s / %s |\n' "$kind" "$n" "$ps" "$pm" "$ss" "$sm"
  done
done
