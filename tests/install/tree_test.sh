#!/usr/bin/env bash
# cmake --install with DESTDIR into a temporary folder: it holds every file
# an install names and nothing else from the build folder (no test, bench or
# replay binary); the installed programs fight a battle and a small hill
# from there, and bash-completion loads their completion; removing the
# files of install_manifest.txt uninstalls it all.
#   tree_test.sh SOURCE_DIR BUILD_DIR [PYTHON_INSTALL_DIR]
set -euo pipefail
src=$(cd "$1" && pwd) build=$(cd "$2" && pwd) python_dir=${3:-}
. "$src/tests/install/common.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

prefix=/opt/skarmix
DESTDIR=$tmp/root cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" ||
  fail "cmake --install: $(cat "$tmp/install.log")"
root=$tmp/root$prefix

# The Python module, when it is built, may add its files where its
# interpreter finds them (under the prefix, or at an absolute path).
extra=""
if [ -n "$python_dir" ]; then
  case $python_dir in
    /*) extra=$tmp/root$python_dir ;;
    *) extra=$root/$python_dir ;;
  esac
  [ -n "$(files_under "$extra" 2>/dev/null)" ] || fail "no Python module under $python_dir"
fi
actual=$( (cd "$tmp/root" && find . -type f -o -type l) | sed 's|^\./|/|' | LC_ALL=C sort)
[ -z "$extra" ] || actual=$(grep -v "^${extra#"$tmp/root"}/" <<<"$actual" || true)
expected=$(expected_files "$src" | sed "s|^|$prefix/|")
diff <(echo "$expected") <(echo "$actual") >"$tmp/diff" ||
  fail "the install tree differs from the files named (< missing, > not expected):
$(cat "$tmp/diff")"
for program in skarmix skarmix-hill; do
  [ -x "$root/bin/$program" ] || fail "bin/$program is not executable"
done

# A battle and a small hill, from the install tree alone.
warriors=$root/share/skarmix/warriors
cd "$tmp"
battle=$("$root/bin/skarmix" -R 2 -L- "$warriors/dwarf.red" "$warriors/imp.red") ||
  fail "the installed skarmix failed: $battle"
grep -q '^Round 2: ' <<<"$battle" || fail "no second round in the battle:
$battle"
hill=$("$root/bin/skarmix-hill" -R 4 --seed 7 --format csv "$warriors/hill/imp.red" \
  "$warriors/hill/dwarf4.red" "$warriors/hill/paper_bomb.red" 2>/dev/null) ||
  fail "the installed skarmix-hill failed"
[ "$(wc -l <<<"$hill")" -eq 4 ] || fail "a hill of three should give a header and three rows:
$hill"

# The round robin's --version names the release the battle's title shows.
version=$("$root/bin/skarmix-hill" --version) || fail "skarmix-hill --version failed"
[[ $version == "skarmix-hill (Skarmix 88) "* ]] || fail "--version printed: $version"
grep -qF "[Version ${version##* }]" <<<"$battle" ||
  fail "the battle's title does not show version ${version##* }"

# bash-completion finds both completions where they are installed.
for program in skarmix skarmix-hill; do
  XDG_DATA_DIRS=$root/share bash -c '. /usr/share/bash-completion/bash_completion
    __load_completion "$1" && complete -p "$1"' bash "$program" >/dev/null ||
    fail "bash-completion does not load the installed completion of $program"
done

# The manifest lists every file installed (as the prefix has them, without
# DESTDIR): removing them leaves none.
manifest=$build/install_manifest.txt
outside=$(grep -v "^$prefix/" "$manifest" || true)
[ -z "$outside" ] || fail "install_manifest.txt names files outside $prefix:
$outside"
sed "s|^|$tmp/root|" "$manifest" | xargs -d '\n' rm -f
left=$( (cd "$tmp/root" && find . -type f -o -type l))
[ -z "$left" ] || fail "files left after removing those of install_manifest.txt:
$left"
echo "install tree: $(wc -l <<<"$expected") files, battle, hill and uninstall fine"
