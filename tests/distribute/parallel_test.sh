#!/usr/bin/env bash
# A hill fought as three shards by GNU parallel, as it spreads them over
# machines (here all on this one): each shard's lines come back on its
# standard output and parallel keeps them in a file. Merged, the same JSON as
# one run.
# Usage: parallel_test.sh HILL WARRIOR...
source "$(dirname "$0")/common.sh"
if ! command -v parallel >/dev/null; then
  echo "SKIPPED: GNU parallel is not installed (scripts/setup.sh installs it)"
  exit 77
fi
cd "$WORK"
parallel --will-cite --halt now,fail=1 --results shard{}.jsonl \
  "$HILL" "${SETTINGS[@]}" --shard {}/3 "${WARRIORS[@]}" ::: 1 2 3 >/dev/null
merge_and_compare shard3.jsonl shard1.jsonl shard2.jsonl
echo "three shards merged equal one run"

# Shards on one machine may share a store, all writing at once; a run with
# it then fights nothing and gives the same JSON.
parallel --will-cite --halt now,fail=1 \
  "$HILL" "${SETTINGS[@]}" --db shared.db --shard {}/3 "${WARRIORS[@]}" ::: 1 2 3 >/dev/null
"$HILL" "${SETTINGS[@]}" --db shared.db --rounds-log fought.jsonl "${WARRIORS[@]}" >stored.json
cmp -s single.json stored.json || { echo "a store shared by shards differs from one run"; exit 1; }
[ ! -s fought.jsonl ] || { echo "the store shared by shards lacks pairs"; exit 1; }
echo "three shards sharing one store equal one run"
