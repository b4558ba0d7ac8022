#!/usr/bin/env bash
# Times the quiet conversion of inputs that are wide instead of long: a header
# of N columns over one row of N numbers, and one row whose memo is N MB long.
# Work must grow linearly with the input, so the microseconds per column stay
# the same from size to size, and the journal of the long memo stays small
# (the memo is cut at the journal's limit). Files go to build-bench/data.
#   bench/wide_input_bench.sh                        # 250000, 500000, 1000000 columns; 10 and 100 MB
#   COLUMNS_LIST="100000 200000" MEMO_MB="1" bench/wide_input_bench.sh
#   QUIRLON=build/quirlon bench/wide_input_bench.sh  # a program already built
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
COLUMNS_LIST=${COLUMNS_LIST:-"250000 500000 1000000"}
MEMO_MB=${MEMO_MB:-"10 100"}
# Shared machines are noisy: each figure is the fastest of RUNS runs.
RUNS=${RUNS:-3}
export BUILD_DIR=${BUILD_DIR:-$root/build-bench}
. "$root/bench/measure.sh"
quirlon=$(benchQuirlon)
data="$BUILD_DIR/data"; mkdir -p "$data"
export XDG_CONFIG_HOME="$BUILD_DIR/config" # no stored options, no profiles
export QT_QPA_PLATFORM=offscreen

printf '| columns | s | CPU s | µs CPU per column | MB |\n'
printf '|---|---|---|---|---|\n'
for n in $COLUMNS_LIST; do
  f="$data/wide_$n.csv"
  [ -s "$f" ] || python3 -c "
import sys
n = int(sys.argv[1])
print(','.join('Col%d' % i for i in range(n)))
print(','.join(str(i) for i in range(n)))" "$n" >"$f"
  read -r s cpu mb <<<"$(measureCpu "$quirlon" --force "$f" "$data/wide.qbj")"
  printf '| %s | %s | %s | %s | %s |\n' "$n" "$s" "$cpu" "$(awk -v c="$cpu" -v n="$n" 'BEGIN { printf "%.2f", c * 1e6 / n }')" "$mb"
done

printf '\n| memo MB | s | CPU s | MB | journal KB |\n'
printf '|---|---|---|---|---|\n'
for mb in $MEMO_MB; do
  f="$data/memo_$mb.csv"
  [ -s "$f" ] || python3 -c "
import sys
size = int(sys.argv[1]) * 1024 * 1024
sys.stdout.write('Date,Description,Amount\n2024-01-05,' + 'x' * size + ',-1.00\n2024-01-06,Coffee,-4.50\n')" "$mb" >"$f"
  read -r s cpu peak <<<"$(measureCpu "$quirlon" --account Checking --account-type Bank "$f" "$data/memo.qbj")"
  printf '| %s | %s | %s | %s | %s |\n' "$mb" "$s" "$cpu" "$peak" "$(( $(stat -c %s "$data/memo.qbj") / 1024 ))"
done
