#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (or $ZELVAR_BUILD_DIR);
# ZELVAR_BUILD_TARGET builds only that target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZELVAR_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DZELVAR_WERROR=ON "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)" ${ZELVAR_BUILD_TARGET:+--target "$ZELVAR_BUILD_TARGET"}
