#!/usr/bin/env bash
# Installs what is missing, builds, and runs quirlon with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" -DQUIRLON_TESTS=OFF >&2
exec "${BUILD_DIR:-$root/build}/quirlon" "$@"
