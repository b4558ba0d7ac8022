#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks and runs them all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" python3-xlwt # the BIFF8 benchmark writes its workbook with xlwt
export BUILD_DIR=${BUILD_DIR:-$root/build-bench}
"$root/scripts/build.sh" -DQUIRLON_TESTS=OFF -DQUIRLON_BENCH=ON
# The window benchmark needs no display.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for b in "$BUILD_DIR"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
