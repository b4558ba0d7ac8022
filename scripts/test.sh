#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" -DQUIRLON_TESTS=ON
export QT_QPA_PLATFORM=offscreen
"$root/scripts/ctest.sh" "${BUILD_DIR:-$root/build}"
