# Shared by the distribution tests: a small hill fought once on one machine,
# to compare the merged shards with. Sourced with HILL (the program) and the
# warriors as "$@" set; leaves WORK (a temporary folder, removed on exit).
set -euo pipefail
HILL=$1
shift
WARRIORS=("$@")
SETTINGS=(--seed 88 --rounds 24 --format json)
WORK=$(mktemp -d)
cleanups=("rm -rf '$WORK'")
on_exit() {
  local i
  for ((i = ${#cleanups[@]} - 1; i >= 0; i--)); do eval "${cleanups[i]}" || true; done
}
trap on_exit EXIT
"$HILL" "${SETTINGS[@]}" "${WARRIORS[@]}" >"$WORK/single.json"

# Merges the shard result files given and compares the JSON with the single run.
merge_and_compare() {
  "$HILL" merge --format json "$@" >"$WORK/merged.json"
  if ! cmp -s "$WORK/single.json" "$WORK/merged.json"; then
    echo "merged shards differ from one run:"
    diff "$WORK/single.json" "$WORK/merged.json" | head -20
    exit 1
  fi
}
