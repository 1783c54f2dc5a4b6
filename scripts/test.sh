#!/usr/bin/env bash
# The test command: installs what is missing, builds, runs every test
# under the offscreen Qt platform beside a throwaway PostgreSQL cluster
# (scripts/with-postgres.sh). Then the same suite built with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), and every
# fuzz target on its kept inputs plus a short run (build-fuzz/,
# scripts/fuzz.sh; ZELVAR_FUZZ_SECONDS sets the run). ZELVAR_SKIP_SANITIZED=1
# (ignored when CI=true) stops after the first suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
(cd "${ZELVAR_BUILD_DIR:-$root/build}" &&
  "$root/scripts/with-postgres.sh" ctest --output-on-failure --parallel "$(nproc)" </dev/null)
if [ "${ZELVAR_SKIP_SANITIZED:-}" = 1 ] && [ "${CI:-}" != true ]; then
  exit
fi

clang=(-DCMAKE_CXX_COMPILER=clang++-14 -DZELVAR_BUILD_BENCH=OFF)
ZELVAR_BUILD_DIR=$root/build-asan "$root/scripts/build.sh" "${clang[@]}" -DZELVAR_SANITIZE=ON
(
  . "$root/scripts/sanitizers.env"
  cd "$root/build-asan"
  "$root/scripts/with-postgres.sh" ctest --output-on-failure --parallel "$(nproc)" </dev/null
)

ZELVAR_BUILD_DIR=$root/build-fuzz ZELVAR_BUILD_TARGET=fuzz_targets \
  "$root/scripts/build.sh" "${clang[@]}" -DZELVAR_FUZZ=ON -DZELVAR_BUILD_TESTS=OFF
"$root/scripts/fuzz.sh" "$root/build-fuzz"
