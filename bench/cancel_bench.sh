#!/usr/bin/env bash
# How soon Cancel answers in the window, on a generated 1,000,000-row bank
# file and a generated 100,000-row workbook (see bench/bench_cancel.cpp).
#   bench/cancel_bench.sh [--benchmark_filter=...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BUILD_DIR=${BUILD_DIR:-$root/build-bench}
"$root/scripts/build.sh" -DQUIRLON_TESTS=OFF -DQUIRLON_BENCH=ON >/dev/null
"$BUILD_DIR/bench/bench_cancel" --benchmark_counters_tabular=true "$@"
