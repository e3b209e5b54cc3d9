#!/usr/bin/env bash
# The bash completion, sourced into bash as bash-completion loads it and
# run with the words of a command line: what it offers for each.
#   completion_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$(cd "$1" && pwd) build=$(cd "$2" && pwd)
. "$src/tests/install/common.sh"
[ -r /usr/share/bash-completion/bash_completion ] || fail "bash-completion is not installed"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/folder"
touch "$tmp/a.red" "$tmp/B.RED" "$tmp/notes.txt"

# Each line of what the completion offers for a command line whose last
# word is being completed, sorted, on one line.
offers() {
  (cd "$tmp" && PATH=$build:$PATH bash -c '
    . /usr/share/bash-completion/bash_completion
    . "$1"/completion/skarmix
    . "$1"/completion/skarmix-hill
    shift
    COMP_WORDS=("$@") COMP_CWORD=$(($# - 1)) COMP_LINE="$*" COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    fn=$(complete -p "$1" | sed "s/.*-F \([^ ]*\) .*/\1/")
    "$fn" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd " "
  ' bash "$src" "$@")
}

# Every long option of skarmix-hill's --help.
long_options=$("$build/skarmix-hill" --help | grep -oE '^  (-[A-Za-z],)?--[a-z-]+' |
  sed 's/.*,//; s/^ *//' | LC_ALL=C sort | paste -sd " ")
[ -n "$long_options" ] || fail "skarmix-hill --help listed no options"

check() {
  local want=$1 got
  shift
  got=$(offers "$@")
  [ "$got" = "$want" ] || fail "completing '$*' offers '$got', not '$want'"
}
check "$long_options" skarmix-hill --
check "--challenge --core-size --cycles" skarmix-hill --c
check "csv json table" skarmix-hill --format ""
check "B.RED a.red folder merge" skarmix-hill ""
check "B.RED a.red folder" skarmix-hill a.red ""
check "B.RED a.red folder notes.txt" skarmix-hill --db ""
check "" skarmix-hill --seed ""
check "" skarmix-hill -R ""
check "--format --help" skarmix-hill merge --
check "B.RED a.red folder notes.txt" skarmix-hill merge ""
check "-MAXCORESIZE -MAXINSTR -MAXPROC" skarmix -max
check "-L -L- -L1 -L2 -LIST -LOC1 -LOC2" skarmix -L
check "1 2" skarmix -T ""
check "" skarmix -S ""
check "B.RED a.red folder notes.txt" skarmix @
check "B.RED a.red folder" skarmix ""
echo "completion: $(wc -w <<<"$long_options") options of skarmix-hill and the rest as expected"
