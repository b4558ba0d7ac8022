#!/usr/bin/env bash
# Times quirlon's --detect, --print and quiet conversion on generated bank
# files of several sizes and layouts, with peak memory, beside ledger's
# convert on the same rows. Files go to build-bench/data (not committed).
#   bench/cli_bench.sh                    # 10000 100000 1000000 rows
#   SIZES="10000 100000" bench/cli_bench.sh
#   RUNS=1 bench/cli_bench.sh             # one run per figure instead of three
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gen=${GEN:-$root/../shared/bench/gen_bank_csv.py}
SIZES=${SIZES:-"10000 100000 1000000"}
KINDS=${KINDS:-"split euro drcr"}
# Shared machines are noisy: each figure is the fastest of RUNS runs (ledger: one).
RUNS=${RUNS:-3}
"$root/scripts/deps.sh" time ledger
export BUILD_DIR=${BUILD_DIR:-$root/build-bench}
"$root/scripts/build.sh" -DQUIRLON_TESTS=OFF -DQUIRLON_BENCH=ON >/dev/null
quirlon="$BUILD_DIR/quirlon"
data="$BUILD_DIR/data"; mkdir -p "$data"
export XDG_CONFIG_HOME="$BUILD_DIR/config" # no stored options, no profiles
export QT_QPA_PLATFORM=offscreen

. "$root/bench/measure.sh"

printf '| kind | rows | --detect s / MB | --print s / MB | convert s / MB | ledger convert s / MB |\n'
printf '|---|---|---|---|---|---|\n'
for n in $SIZES; do
  for kind in $KINDS; do
    f="$data/${kind}_$n.csv"
    [ -s "$f" ] || python3 "$gen" "$n" --kind "$kind" --seed 42 -o "$f"
    read -r ds dm <<<"$(measure "$quirlon" --detect "$f")"
    read -r ps pm <<<"$(measure "$quirlon" --print "$f")"
    read -r cs cm <<<"$(measure "$quirlon" --force "$f" "$data/out.qbj")"
    ledger_cell="-"
    if [ "$kind" = split ]; then
      l="$data/ledger_$n.csv"
      [ -s "$l" ] || python3 "$gen" "$n" --kind ledger --seed 42 -o "$l"
      read -r ls lm <<<"$(RUNS=1 measure ledger -f /dev/null convert "$l" --input-date-format %Y/%m/%d \
        --account assets:bank:checking --invert)"
      ledger_cell="$ls / $lm"
    fi
    printf '| %s | %s | %s / %s | %s / %s | %s / %s | %s |\n' "$kind" "$n" "$ds" "$dm" "$ps" "$pm" "$cs" "$cm" "$ledger_cell"
  done
done
