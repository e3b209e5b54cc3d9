#!/usr/bin/env bash
# Builds the program and runs a battle between two sample warriors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
exec build/skarmix -R 3 ./warriors/dwarf.red ./warriors/imp.red
