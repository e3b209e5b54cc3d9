#!/usr/bin/env bash
# Pairs a second of the benchmark hill (warriors/hill, 100 rounds a pair):
# skarmix-hill on all cores against the way it is done without it, one
# two-warrior program per pair, eight at a time with xargs -P8.
#   bench/hill_vs_pairs.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${1:-build}
cd "$root"
warriors=(warriors/hill/*.red)
pairs=$(mktemp)
trap 'rm -f "$pairs"' EXIT
for ((i = 0; i < ${#warriors[@]}; ++i)); do
  for ((j = i + 1; j < ${#warriors[@]}; ++j)); do
    printf '%s %s\n' "${warriors[i]}" "${warriors[j]}" >> "$pairs"
  done
done
count=$(wc -l < "$pairs")

now() { date +%s.%N; }
start=$(now)
"$build/skarmix-hill" -R 100 --jobs 8 --format csv "${warriors[@]}" > /dev/null 2>&1
hill=$(awk -v s="$start" -v e="$(now)" 'BEGIN { print e - s }')

start=$(now)
xargs -P8 -n2 "$build/skarmix" -R 100 -L- -V- < "$pairs" > /dev/null
each=$(awk -v s="$start" -v e="$(now)" 'BEGIN { print e - s }')

awk -v n="$count" -v h="$hill" -v x="$each" 'BEGIN {
  printf "%d pairs of 100 rounds\n", n
  printf "skarmix-hill --jobs 8:        %6.2f s, %7.1f pairs/s\n", h, n / h
  printf "xargs -P8, a program a pair: %6.2f s, %7.1f pairs/s\n", x, n / x
  printf "ratio: %.2f\n", x / h }'
