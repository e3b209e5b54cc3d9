#!/usr/bin/env bash
# The man pages: each renders without a warning, and each lists exactly the
# options its program has, taken from the program itself (skarmix's usage
# text, skarmix-hill's --help and merge --help), with the defaults (and for
# skarmix-hill the ranges and values) the program states.
#   pages_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$(cd "$1" && pwd) build=$(cd "$2" && pwd)
. "$src/tests/install/common.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for page in "$src"/man/*.1; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
    fail "man -l $page failed: $warnings"
  [ -z "$warnings" ] || fail "$(basename "$page") renders with warnings:
$warnings"
done

# The OPTIONS section of PAGE, one line an option: the option, a tab, the
# text of its paragraph (options stacked on one paragraph share its text).
page_options() {
  MANWIDTH=500 man -E ascii -l "$1" 2>/dev/null | awk '
    /^[A-Z]/ { inside = ($0 == "OPTIONS"); next }
    !inside { next }
    /^       [-@]/ {
      if (text != "" || n == 0) { flush(); }
      line = substr($0, 8)
      tag = line; rest = ""
      if (match(line, /   */)) { tag = substr(line, 1, RSTART - 1); rest = substr(line, RSTART + RLENGTH) }
      split(tag, parts, /, /)
      for (i in parts) { split(parts[i], words, / /); if (words[1] ~ /^-/) names[++n] = words[1] }
      text = rest
      next
    }
    /^              / { text = text " " substr($0, 15); next }
    /^ *$/ { next }
    { flush() }
    function flush(   i) { for (i = 1; i <= n; i++) print names[i] "\t" text; n = 0; text = "" }
    END { flush() }'
}

# Checks PAGE against the options in the file OPTIONS (one a line: the
# option, a tab, what its paragraph must say, words separated by "|").
compare() {
  local page=$1 options=$2 name=$(basename "$1")
  page_options "$page" >"$tmp/page"
  diff <(cut -f1 "$options" | LC_ALL=C sort -u) <(cut -f1 "$tmp/page" | LC_ALL=C sort -u) \
    >"$tmp/diff" || fail "$name lists other options than the program has (< missing from the page, > not an option):
$(cat "$tmp/diff")"
  local option wants text word
  while IFS=$'\t' read -r option wants; do
    text=$(awk -F'\t' -v o="$option" '$1 == o { print $2 }' "$tmp/page" | tr -s ' ')
    IFS='|' read -ra words <<<"$wants"
    for word in "${words[@]}"; do
      [ -z "$word" ] || grep -qiF -- "$word" <<<"$text" ||
        fail "$name: $option should say \"$word\": $text"
    done
  done <"$options"
}

# skarmix's usage text: "Name (X): help (default)", "View (V) / NoView (V-)"
# and "25: ..." lines; each name is also an option in capitals.
usage=$("$build/skarmix") || true
[ -n "$usage" ] || fail "skarmix printed no usage text"
grep -oE '[A-Za-z0-9]+ *\([A-Z][A-Z0-9]*-?\)' <<<"$usage" | while read -r long short; do
  long=${long^^} short=${short//[()]/}
  default=$(sed -nE "s/^${long} *\\(${short}\\):.*\\(([^()]*)\\)\$/\\1/p" <<<"${usage^^}")
  case $default in
    '') wants="" ;;
    RANDOM) wants="at random" ;;
    *) wants="default $default" ;;
  esac
  printf -- '-%s\t%s\n-%s\t%s\n' "$long" "$wants" "$short" "$wants"
done >"$tmp/skarmix"
grep -oE '^[0-9]+:' <<<"$usage" | sed 's/^\(.*\):$/-\1\t/' >>"$tmp/skarmix"
compare "$src/man/skarmix.1" "$tmp/skarmix"

# skarmix-hill's help lines: "  -S,--core-size INT:INT in [1 - 10000]=8000",
# "  --format TEXT:{table,csv,json}=table", "  --db TEXT   FILE: ...".
hill_help() {
  { "$build/skarmix-hill" --help && "$build/skarmix-hill" merge --help; } | grep '^  -' |
    while read -r names value; do
      value=${value%%  *}
      wants=""
      [[ $value =~ in\ \[([0-9]+)\ -\ ([0-9]+)\] ]] &&
        wants="${BASH_REMATCH[1]} to ${BASH_REMATCH[2]}"
      [[ $value =~ \{([^}]*)\} ]] && wants=${BASH_REMATCH[1]//,/|}
      [[ $value =~ =([^ ]+)$ ]] && wants="$wants|default|${BASH_REMATCH[1]}"
      for name in ${names//,/ }; do printf '%s\t%s\n' "$name" "$wants"; done
    done
}
hill_help >"$tmp/hill"
[ -s "$tmp/hill" ] || fail "skarmix-hill --help listed no options"
compare "$src/man/skarmix-hill.1" "$tmp/hill"
echo "man pages: $(cut -f1 "$tmp/skarmix" | sort -u | wc -l) and $(cut -f1 "$tmp/hill" | sort -u | wc -l) options, as the programs have them"
