#!/usr/bin/env bash
# A hill fought as three shards by GNU parallel, as it would spread them over
# machines (here all on this one), then merged: the same JSON as one run.
# Usage: parallel_test.sh HILL WARRIOR...
source "$(dirname "$0")/common.sh"
if ! command -v parallel >/dev/null; then
  echo "SKIPPED: GNU parallel is not installed (scripts/setup.sh installs it)"
  exit 77
fi
cd "$WORK"
parallel --will-cite --halt now,fail=1 \
  "$HILL" "${SETTINGS[@]}" --shard {}/3 --results shard{}.jsonl "${WARRIORS[@]}" ::: 1 2 3
merge_and_compare shard3.jsonl shard1.jsonl shard2.jsonl
echo "three shards merged equal one run"
