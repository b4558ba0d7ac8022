#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks and runs them all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
export BUILD_DIR=${BUILD_DIR:-$root/build-bench}
"$root/scripts/build.sh" -DQUIRLON_TESTS=OFF -DQUIRLON_BENCH=ON
for b in "$BUILD_DIR"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
