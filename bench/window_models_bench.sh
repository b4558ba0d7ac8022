#!/usr/bin/env bash
# The window's work on one generated bank file, beside `quirlon --print` on
# the same file: time and peak memory of each, then the model steps.
#   bench/window_models_bench.sh            # 1,000,000 rows
#   ROWS=100000 bench/window_models_bench.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gen=${GEN:-$root/../shared/bench/gen_bank_csv.py}
ROWS=${ROWS:-1000000}
KIND=${KIND:-split}
export BUILD_DIR=${BUILD_DIR:-$root/build-bench}
"$root/scripts/build.sh" -DQUIRLON_TESTS=OFF -DQUIRLON_BENCH=ON >/dev/null
data="$BUILD_DIR/data"; mkdir -p "$data"
export XDG_CONFIG_HOME="$BUILD_DIR/config" # no stored options, no profiles
f="$data/${KIND}_$ROWS.csv"
[ -s "$f" ] || python3 "$gen" "$ROWS" --kind "$KIND" --seed 42 -o "$f"

t=$(mktemp)
/usr/bin/time -o "$t" -f "%e %M" "$BUILD_DIR/quirlon" --print "$f" >/dev/null 2>&1 || true
read -r ps pk <<<"$(tail -n 1 "$t")"
QUIRLON_BENCH_FILE="$f" /usr/bin/time -o "$t" -f "%e %M" \
  "$BUILD_DIR/bench/bench_window_models" --benchmark_counters_tabular=true | tee "$t.out"
read -r ms mk <<<"$(tail -n 1 "$t")"
load_ms=$(awk '/^BM_LoadIntoModels/ { print $2 }' "$t.out")
rm -f "$t" "$t.out"
awk -v ps="$ps" -v pk="$pk" -v ms="$ms" -v mk="$mk" -v load="$load_ms" -v rows="$ROWS" 'BEGIN {
  printf "\n%d rows: quirlon --print %.2f s, %.0f MB peak\n", rows, ps, pk / 1024
  printf "load into the models %.2f s (%.2f x --print); benchmark process %.0f MB peak (%.2f x --print)\n",
         load / 1000, load / 1000 / ps, mk / 1024, mk / pk }'
