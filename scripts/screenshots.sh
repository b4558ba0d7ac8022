#!/usr/bin/env bash
# Opens the window on a few real files under a virtual X display (Xvfb) and
# saves a PNG of each tab, a statement's offset accounts and the Rules tab,
# the column mapper, the first-run notice, the update dialog, the translation
# editor and the Language menu into the folder given as argument; the main
# window with the first file (a statement) at 1280x720 and 1366x768, on its
# Transactions and its grouped Issues tab (laptop-*); then the main window,
# the mapper, the About box and the notice in German, Russian and Polish
# (de-*, ru-*, pl-*).
#   scripts/screenshots.sh OUTPUT_FOLDER [FILE...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: scripts/screenshots.sh OUTPUT_FOLDER [FILE...]}
shift
shared=$root/../shared
files=("$@")
if ((${#files[@]} == 0)); then
  files=("$shared/corpus/us_chase_oddate.csv" "$shared/corpus/de_ing_umsatzanzeige.csv"
    "$shared/journals/hledger_sample.csv")
fi
"$root/scripts/deps.sh"
"$root/scripts/build.sh" -DQUIRLON_TESTS=ON >&2
mkdir -p "$out"
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
xvfb-run --auto-servernum --server-args="-screen 0 1400x900x24" \
  "${BUILD_DIR:-$root/build}/tests/windows/quirlon_screenshots" "$out" "${files[@]}"
