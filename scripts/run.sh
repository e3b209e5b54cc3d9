#!/usr/bin/env bash
# Builds the program and runs a battle between two sample warriors: in a
# terminal with the battle view, headless as a plain transcript.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
exec build/skarmix -R 3 -V -L- ./warriors/dwarf.red ./warriors/imp.red
