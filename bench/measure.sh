# Sourced by the bench scripts. Shared machines are noisy: measure prints
# "seconds peakMB" of the fastest of RUNS runs of the command.

# The program to measure: $QUIRLON when given, else a build with the
# benchmarks into $BUILD_DIR (under the project root $root).
benchQuirlon() {
  if [ -n "${QUIRLON:-}" ]; then
    echo "$QUIRLON"
    return
  fi
  "$root/scripts/deps.sh" time >&2 || return 1
  "$root/scripts/build.sh" -DQUIRLON_TESTS=OFF -DQUIRLON_BENCH=ON >/dev/null || return 1
  echo "$BUILD_DIR/quirlon"
}

measure() {
  local t runs=""; t=$(mktemp)
  for _ in $(seq "$RUNS"); do
    /usr/bin/time -o "$t" -f "%e %M" "$@" >/dev/null 2>&1 || true
    runs+="$(tail -n 1 "$t")"$'\n'
  done
  rm -f "$t"
  printf '%s' "$runs" | awk 'NF { if (min == "" || $1 < min) { min = $1; mem = $2 } }
    END { printf "%s %.0f", min, mem / 1024 }'
}

# The same as "seconds cpuSeconds peakMB", the fastest run chosen by its CPU
# time (user and system), the steadier measure where other work shares the
# machine.
measureCpu() {
  local t runs=""; t=$(mktemp)
  for _ in $(seq "$RUNS"); do
    /usr/bin/time -o "$t" -f "%e %U %S %M" "$@" >/dev/null 2>&1 || true
    runs+="$(tail -n 1 "$t")"$'\n'
  done
  rm -f "$t"
  printf '%s' "$runs" | awk 'NF { cpu = $2 + $3; if (min == "" || cpu < min) { min = cpu; s = $1; mem = $4 } }
    END { printf "%s %.2f %.0f", s, min, mem / 1024 }'
}
