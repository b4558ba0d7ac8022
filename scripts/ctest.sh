#!/usr/bin/env bash
# Runs every test of the build folder given as argument and ends with one
# line on the tests that read the shared real data (../shared): how many were
# skipped because the folder is missing, or that all of them ran.
set -uo pipefail
build=${1:?usage: scripts/ctest.sh BUILD_DIR}
log=$(mktemp --suffix=.xml)
trap 'rm -f "$log"' EXIT
cd "$build" || exit 1
ctest --output-on-failure --parallel "$(nproc)" --output-junit "$log"
status=$?
# Each skipped data test (or data row of a window test) prints the reason once.
reason=$(grep -o 'shared data not found: [^<&"]*' "$log" | head -n 1)
skipped=$(grep -o 'shared data not found: ' "$log" | wc -l)
if ((skipped > 0)); then
  echo "Data tests: $skipped skipped, $reason (the project's CI supplies it; see README)."
else
  echo "Data tests: none skipped."
fi
exit $status
