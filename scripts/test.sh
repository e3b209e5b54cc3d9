#!/usr/bin/env bash
# Builds everything (normal and sanitizer builds) and runs every test in both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
scripts/build.sh build -DSKARMIX_WERROR=ON
scripts/build.sh build-sanitize -DSKARMIX_WERROR=ON -DSKARMIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
echo "== tests (release build)"
ctest --test-dir build --output-on-failure -j "$jobs"
echo "== tests (sanitizer build)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
