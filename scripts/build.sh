#!/usr/bin/env bash
# Configures and builds one build folder: build.sh DIR [extra cmake options].
# BUILD_TARGET, when set, builds that target only.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
