#!/usr/bin/env bash
# The Debian package, made by cpack into a temporary folder and read with
# dpkg-deb (no root needed): its name and version, its dependencies, the
# files it installs under /usr (man pages gzipped, programs stripped, all
# owned by root) and nothing else.
#   package_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$(cd "$1" && pwd) build=$(cd "$2" && pwd)
. "$src/tests/install/common.sh"
command -v dpkg-shlibdeps >/dev/null || fail "dpkg-shlibdeps (dpkg-dev) is not installed"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$tmp/cpack.log")"
debs=("$tmp"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }

version=$("$build/skarmix-hill" --version)
[ "$(field Package)" = skarmix ] || fail "package name $(field Package)"
[ "$(field Version)" = "${version##* }-1" ] || fail "package version $(field Version), program ${version##* }"
arch=$(dpkg --print-architecture)
[ "$(field Architecture)" = "$arch" ] || fail "architecture $(field Architecture)"
[ "$(basename "$deb")" = "skarmix_${version##* }-1_$arch.deb" ] || fail "file name $(basename "$deb")"
for field in Maintainer Section Description Installed-Size; do
  [ -n "$(field $field)" ] || fail "no $field"
done

# The libraries the programs load, as dpkg-shlibdeps found them.
depends=$(field Depends)
for package in libc6 libstdc++6 libsqlite3-0; do
  sed 's/, */\n/g' <<<"$depends" | awk '{ print $1 }' | grep -qxF "$package" ||
    fail "Depends lacks $package: $depends"
done

dpkg-deb -c "$deb" >"$tmp/contents"
# A Python module in the package works only with its interpreter's version.
if grep -q ' \./usr/lib/python3' "$tmp/contents"; then
  grep -qE 'python3 \(>= [0-9]+\.[0-9]+\)' <<<"$depends" || fail "a Python module, but Depends: $depends"
  # The folder Debian's python3 reads under /usr, whatever prefix the build had.
  grep -q ' \./usr/lib/python3/dist-packages/skarmix/_skarmix' "$tmp/contents" ||
    fail "the Python module is not in /usr/lib/python3/dist-packages: $(grep python3 "$tmp/contents")"
  grep -v ' \./usr/lib/python3' "$tmp/contents" >"$tmp/rest"
  mv "$tmp/rest" "$tmp/contents"
fi
owners=$(awk '{ print $2 }' "$tmp/contents" | sort -u)
[ "$owners" = root/root ] || fail "files not owned by root: $owners"
actual=$(grep -v '^d' "$tmp/contents" | awk '{ print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort)
diff <(expected_files "$src") <(echo "$actual") >"$tmp/diff" ||
  fail "the package's files differ from those named (< missing, > not expected):
$(cat "$tmp/diff")"

dpkg-deb -x "$deb" "$tmp/root"
for program in skarmix skarmix-hill; do
  ! readelf -S "$tmp/root/usr/bin/$program" | grep -q '\.symtab' || fail "$program is not stripped"
done
gzip -t "$tmp"/root/usr/share/man/man1/*.gz || fail "a man page is not gzipped"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, Depends: $depends"
