#!/usr/bin/env bash
# The round robin's rounds of warriors/hill beside the calibration's round
# runner (a stand-alone step loop of the same rules, kept outside the
# project) on the very same rounds: the whole hill, and each kind of round
# apart. Runs interleaved, best of each.
#   bench/real_rounds.sh [build folder] [repetitions] [calibration folder] [rounds a pair]
# Whole hill: skarmix-hill --jobs 1 less its start-up (a run of one round of
# one cycle) against the runner's pass over the rounds log. By kind:
# round_replay (the round robin's RoundFighter) against the runner, each on
# the log's rounds of that kind. The kind of a round comes from the runner's
# per-round statistics (the most processes each warrior had) and the log:
#   alone      one process each all round
#   early      decided in under 10,000 cycles
#   ties>64    tied, more than 64 processes
#   ties2-64   tied, 2 to 64 processes
#   later      decided later, with splits
# A ratio is the runner's time over the project's: above 1, the project is
# faster. The machine's speed drifts: only figures of the same minutes count.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${1:-build}
repetitions=${2:-5}
calibration=${3:-$root/../shared/calibration}
rounds=${4:-20}
seed=5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/hill" "$work/asm"
cp "$root"/warriors/hill/*.red "$work/hill/"
for file in "$work"/hill/*.red; do
  "$build/skarmix" "$file" > "$work/asm/$(basename "$file" .red).lst"
done
cd "$work"
hill=(hill/*.red)
"$build/skarmix-hill" --jobs 1 -R "$rounds" --seed $seed --rounds-log rounds.jsonl \
  --results results.jsonl "${hill[@]}" > /dev/null
python3 "$calibration/hill_prep.py" . > /dev/null
g++ -std=c++17 -O3 -o hill_runner "$calibration/hill_runner.cpp"
./hill_runner check > /dev/null
./hill_runner stats stats.txt

# rounds.txt (after its count), stats.txt and rounds.jsonl go line by line
# together: a round's kind, then its lines in each kind's two files.
kinds=(alone early 'ties>64' 'ties2-64' later)
tail -n +2 rounds.txt | paste -d '\t' - stats.txt rounds.jsonl |
  awk -F '\t' '{
    split($1, r, " "); split($2, s, " ")
    winner = r[7]; steps = s[2]; most = s[3] > s[4] ? s[3] : s[4]
    if (s[3] == 1 && s[4] == 1) kind = 0
    else if (winner != 0 && steps < 20000) kind = 1
    else if (winner == 0 && most > 64) kind = 2
    else if (winner == 0) kind = 3
    else kind = 4
    print $1 > ("kind" kind ".txt.body"); print $3 > ("kind" kind ".jsonl")
  }'
for ((k = 0; k < ${#kinds[@]}; ++k)); do
  touch "kind$k.txt.body" "kind$k.jsonl"
  { wc -l < "kind$k.txt.body"; cat "kind$k.txt.body"; } > "kind$k.txt"
done

seconds() { awk -v s="$1" -v e="$2" 'BEGIN { print e - s }'; }
now() { date +%s.%N; }
results=$work/times
for ((i = 0; i < repetitions; ++i)); do
  start=$(now)
  "$build/skarmix-hill" --jobs 1 -R "$rounds" --seed $seed "${hill[@]}" > /dev/null
  middle=$(now)
  "$build/skarmix-hill" --jobs 1 -R 1 -C 1 --seed $seed "${hill[@]}" > /dev/null
  end=$(now)
  echo "project hill $(seconds "$start" "$middle") $(seconds "$middle" "$end")" >> "$results"
  ./hill_runner time 1 2> /dev/null | awk '{ print "runner hill", $8 }' >> "$results"
  for ((k = 0; k < ${#kinds[@]}; ++k)); do
    [[ -s "kind$k.jsonl" ]] || continue
    "$build/round_replay" "kind$k.jsonl" $seed 1 "${hill[@]}" |
      awk -v k="$k" '{ print "project", k, $8 }' >> "$results"
    ROUNDS="kind$k.txt" ./hill_runner time 1 2> /dev/null |
      awk -v k="$k" '{ print "runner", k, $8 }' >> "$results"
  done
done

for ((k = 0; k < ${#kinds[@]}; ++k)); do
  printf '%s %s %s\n' "$k" "${kinds[k]}" "$(wc -l < "kind$k.jsonl")"
done > kinds
awk -v reps="$repetitions" -v pairs="$rounds" '
  FILENAME == "kinds" { name[$1] = $2; count[$1] = $3; next }
  $2 == "hill" && $1 == "project" { hill = $3 - $4; if (!("p" in best) || hill < best["p"]) best["p"] = hill; next }
  $2 == "hill" { if (!("r" in best) || $3 < best["r"]) best["r"] = $3; next }
  { key = $1 " " $2; if (!(key in best) || $3 < best[key]) best[key] = $3 }
  function show(label, rounds, project, runner) {
    printf "%-10s %6d %9.4f %9.4f %6.2f\n", label, rounds, runner, project, runner / project }
  END {
    printf "warriors/hill, %d rounds a pair, best of %d interleaved runs (seconds)\n", pairs, reps
    printf "%-10s %6s %9s %9s %6s\n", "rounds", "count", "runner", "project", "ratio"
    total = 0; for (k in count) total += count[k]
    show("hill", total, best["p"], best["r"])
    for (k = 0; k < 5; ++k)
      if (("project " k) in best) show(name[k], count[k], best["project " k], best["runner " k])
  }' kinds "$results"
