#!/usr/bin/env bash
# Measures the console loop beside the calibration interpreter (a stand-alone
# specialised step of the same rules, kept outside the project) and beside
# engine_bench's frozen plain switch: their runs interleaved, best of each.
#   bench/calibrate.sh [build folder] [repetitions] [calibration folder]
# The machine's speed drifts within seconds: only ratios of runs interleaved
# in the same minutes mean anything. The runs are equally short (about 40 ms,
# the calibration's 50 million steps), and many: the machine has quiet spells
# and busy ones, and a run ten times longer than another is that much less
# likely to fall wholly in a quiet one, so its best would read low.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${1:-build}
repetitions=${2:-20}
calibration=${3:-$root/../shared/calibration}
g++ -std=c++17 -O2 -march=native -o "$build/fast_step" "$calibration/fast_step.cpp"
results=$(mktemp)
trap 'rm -f "$results"' EXIT
for ((i = 0; i < repetitions; ++i)); do
  "$build/engine_bench" --benchmark_min_time=0.04 --benchmark_format=csv \
      --benchmark_enable_random_interleaving=true 2>/dev/null |
    awk -F, '/^"/ { gsub(/"/, "", $1); print $1, $7 }' >> "$results"
  "$build/fast_step" 50000000 1 --no-verify >> "$results"
done
awk '
  { if ($2 > best[$1]) best[$1] = $2 }
  function show(label, engine, other) {
    printf "%-28s %8.1f / %8.1f M steps/s = %.2f\n", label, best[engine] / 1e6, best[other] / 1e6,
           best[engine] / best[other] }
  END {
    print "console loop / calibration:"
    show("imp pair", "StepsPerSecond/ImpVersusImp", "fast_imp_pair")
    show("dwarf v imp", "StepsPerSecond/DwarfVersusImp", "fast_dwarf_vs_imp")
    show("splitters", "StepsPerSecond/SplitterVersusSplitter", "fast_splitters")
    print "console loop / frozen plain switch:"
    split("ImpVersusImp DwarfVersusImp SplitterVersusImp SplitterVersusSplitter", pairs)
    for (i = 1; i <= 4; ++i)
      show(pairs[i], "StepsPerSecond/" pairs[i], "PlainSwitchSteps/" pairs[i])
  }' "$results"
