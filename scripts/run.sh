#!/usr/bin/env bash
# Builds the program and runs a battle between two sample warriors: in a
# terminal with the battle view, headless as a plain transcript. Only the
# program is built, and the set-up and the build report on standard error,
# so that standard output holds the battle's transcript alone.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >&2
BUILD_TARGET=skarmix scripts/build.sh build >&2
exec build/skarmix -R 3 -V -L- ./warriors/dwarf.red ./warriors/imp.red
