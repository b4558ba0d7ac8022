#!/usr/bin/env bash
# Builds the engine, the windows and the tests with ThreadSanitizer into
# build-tsan and runs the window tests and the tests of loads, cancel points
# and settings there: a data race fails the run. ThreadSanitizer excludes
# AddressSanitizer, so this build is its own (scripts/test-sanitize.sh has
# the other).
#
# Qt from Debian is not built with ThreadSanitizer: the locks inside Qt
# (QMutex, QSemaphore, QThread::wait) are futexes it cannot see, so what
# they order would look like races in Qt's own copies and frees.
# ignore_noninstrumented_modules=1 leaves out the accesses Qt's own code
# makes; every access our code makes is still watched. No suppression is
# needed on top. The window tests start the program (QProcess forks), hence
# die_after_fork=0.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-tsan}
# -O1 keeps the build and the instrumented tests reasonably fast.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DQUIRLON_SANITIZE_THREAD=ON -DQUIRLON_TESTS=ON -DQUIRLON_BENCH=OFF "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 die_after_fork=0"
cd "$build"
for test in tests/windows/*_test; do
  echo "== $test"
  "$test"
done
echo "== quirlon_tests (loads, cancel points, settings)"
tests/quirlon_tests --gtest_filter='LoadCancel*:CancelPoint*:StorageTest.*:ImportSession*'
