#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS.
#   fuzz/run.sh SECONDS [target...]      (default: every fuzz/fuzz_*.cpp)
# Seeds: the committed fuzz/corpus/<target>/ plus, read-only, the real files
# in ../shared. New inputs go to a temporary folder; at the end only the
# inputs that add coverage are merged into fuzz/corpus/<target>/.
# Findings (crash-*, leak-*, timeout-*, oom-*) land in build-fuzz/findings/.
# FUZZ_JOBS (default 1) fuzzers run at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
shared=${QUIRLON_SHARED:-$root/../shared}
seconds=${1:?usage: fuzz/run.sh SECONDS [target...]}
shift
jobs=${FUZZ_JOBS:-1}
"$root/scripts/deps.sh" clang-14 libclang-rt-14-dev

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= \
  -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++-14}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

# Which real files seed which target (folders under ../shared).
seed_dirs() {
  case "$1" in
    fuzz_zip|fuzz_xlsx|fuzz_biff|fuzz_html) echo "$shared/workbooks" ;;
    fuzz_parse|fuzz_text_decode|fuzz_line_splitter) echo "$shared/corpus $shared/bench" ;;
    fuzz_ini|fuzz_profile) echo "$shared/journals" ;;
    *) ;;
  esac
}

# Short inputs for the recognisers keep them fast; readers take whole files.
max_len() {
  case "$1" in
    fuzz_date|fuzz_amount) echo 256 ;;
    fuzz_number_format) echo 512 ;;
    fuzz_zip|fuzz_xlsx|fuzz_biff|fuzz_html|fuzz_xlsx_parts) echo 200000 ;;
    *) echo 16384 ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
findings="$build/findings"
mkdir -p "$findings"

# At most 50 files and 200 KB per committed corpus: hand-written seeds
# (seed_*) always stay, then the smallest generated inputs.
prune_corpus() {
  { find "$1" -type f -name 'seed_*' -printf '0 %s %p\n'
    find "$1" -type f ! -name 'seed_*' -printf '1 %s %p\n' | sort -k2,2n
  } | awk '{ total += $2; path = $0; sub(/^[01] [0-9]+ /, "", path)
             if ($1 == 1 && (NR > 50 || total > 204800)) print path }' |
    while IFS= read -r file; do rm -f "$file"; done
}

run_target() {
  local target=$1 corpus="$root/fuzz/corpus/$1" work
  work=$(mktemp -d)
  mkdir -p "$corpus"
  local seeds=()
  for dir in $(seed_dirs "$target"); do [ -d "$dir" ] && seeds+=("$dir"); done
  echo "== $target: ${seconds}s"
  local status=0
  # The first folder receives new inputs: the temporary one, never a seed folder.
  "$build/$target" -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=25 \
    -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
    "$work" "$corpus" "${seeds[@]}" >"$findings/$target.log" 2>&1 || status=$?
  tail -n 12 "$findings/$target.log"
  # Keep only small generated inputs that add coverage over the committed corpus.
  find "$work" -type f -size +4k -delete
  "$build/$target" -merge=1 -max_len="$(max_len "$target")" "$corpus" "$work" >/dev/null 2>&1 || true
  rm -rf "$work"
  prune_corpus "$corpus"
  [ $status -eq 0 ] || echo "!! $target stopped with status $status (see $findings/$target.log)"
  return $status
}

failed=0
running=0
for target in "${targets[@]}"; do
  run_target "$target" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ $running -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
