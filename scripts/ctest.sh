#!/usr/bin/env bash
# Runs every test of the build folder given as argument and ends with one
# line on the tests that read the shared real data (../shared): how many were
# skipped because the folder is missing, or that all of them ran.
set -uo pipefail
build=${1:?usage: scripts/ctest.sh BUILD_DIR}
log=$(mktemp --suffix=.xml)
trap 'rm -f "$log"' EXIT
cd "$build" || exit 1
# The whole output of passing tests, too: skips are counted from it.
ctest --output-on-failure --parallel "$(nproc)" --output-junit "$log" --test-output-size-passed 100000000
status=$?
# Each skipped data test (or data row of a window test) prints the reason once.
reason=$(grep -o 'shared data not found: [^<&"]*' "$log" | head -n 1)
skipped=$(grep -o 'shared data not found: ' "$log" | wc -l)
if ((skipped > 0)); then
  echo "Data test cases: $skipped skipped, $reason (the project's CI supplies it; see README)."
else
  echo "Data test cases: none skipped."
fi
exit $status
