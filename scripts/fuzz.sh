#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build (build-fuzz/, or the folder given)
# on its kept inputs in fuzz/corpus/<name>/ and then on new inputs for
# ZELVAR_FUZZ_SECONDS seconds (30 unless set), all targets at the same time.
# New inputs go to a temporary folder; the kept ones stay as they are.
# Fails when any target finds a crash, a hang (10 s per input) or runs out
# of memory; the finding is left in fuzz-findings/ of the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-fuzz}
seconds=${ZELVAR_FUZZ_SECONDS:-30}
. "$root/scripts/sanitizers.env"
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvar-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
findings=$build/fuzz-findings
mkdir -p "$findings"
pids=()
names=()
for target in "$build"/bin/fuzz_*; do
  name=$(basename "$target")
  corpus=$root/fuzz/corpus/${name#fuzz_}
  mkdir -p "$work/$name"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$findings/$name-" -print_final_stats=1 \
    "$work/$name" "$corpus" >"$work/$name.log" 2>&1 </dev/null &
  pids+=($!)
  names+=("$name")
done
((${#pids[@]})) || { echo "fuzz: no fuzz targets in $build/bin" >&2; exit 1; }
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz: ${names[$i]} clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/${names[$i]}.log" | grep -o '[0-9]*$') runs)"
  else
    failed=1
    echo "fuzz: ${names[$i]} FAILED" >&2
    tail -n 60 "$work/${names[$i]}.log" >&2
  fi
done
exit "$failed"
