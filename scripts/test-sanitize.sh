#!/usr/bin/env bash
# Builds the engine and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan and runs the tests there:
# any leak, invalid access or undefined behaviour fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-asan}
# -O1 keeps the build and the instrumented tests reasonably fast.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DQUIRLON_SANITIZE=ON -DQUIRLON_TESTS=ON -DQUIRLON_BENCH=OFF "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$root/scripts/ctest.sh" "$build"
