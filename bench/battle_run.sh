#!/usr/bin/env bash
# Times a whole headless run of the program: two imps, 128 rounds of
# 1000000 cycles (256 million steps), from start to end.
#   bench/battle_run.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$root/${1:-build}/skarmix
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'CYCLE 1000000\nLIST OFF\n' > "$dir/long.cfg"
cp "$root/warriors/imp.red" "$dir/imp.red"
cd "$dir"
start=$(date +%s.%N)
"$binary" -R 128 @long.cfg ./imp.red ./imp.red > /dev/null < /dev/null
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" 'BEGIN {
  t = e - s; steps = 128 * 2 * 1000000
  printf "%d steps in %.3f s: %.1f million steps per second\n", steps, t, steps / t / 1e6 }'
