#!/usr/bin/env bash
# The test command: installs what is missing, builds, runs every test
# under the offscreen Qt platform beside a throwaway PostgreSQL cluster
# (scripts/with-postgres.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "${ZELVAR_BUILD_DIR:-$root/build}"
"$root/scripts/with-postgres.sh" ctest --output-on-failure --parallel "$(nproc)" </dev/null
