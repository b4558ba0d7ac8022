# Sourced by the bench scripts. Shared machines are noisy: measure prints
# "seconds peakMB" of the fastest of RUNS runs of the command.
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
