#!/usr/bin/env bash
# The main job on PostgreSQL: installs what is missing, builds, starts a
# throwaway local PostgreSQL cluster (scripts/with-postgres.sh), makes the
# database "zelvar" in it with `znmresce-db demo`, and starts the host on it
# with the demo login. The cluster goes away when the host ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZELVAR_BUILD_DIR:-$root/build}
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
export ZELVAR_SKIP_PG=  # this command is about the cluster
export ZELVAR_DEMO_PASSWORD=${ZELVAR_DEMO_PASSWORD:-zelvar}
# shellcheck disable=SC2016  # expanded by the inner shell, beside the cluster
"$root/scripts/with-postgres.sh" bash -c '
  set -euo pipefail
  psql -q -v ON_ERROR_STOP=1 "$ZELVAR_PG_URI" -c "CREATE DATABASE zelvar" </dev/null
  database=${ZELVAR_PG_URI/\/postgres\?//zelvar?}
  "$1/bin/znmresce-db" demo "$database"
  shift 2
  ZELVAR_DATABASE=$database exec "$0/scripts/run.sh" "$@"
' "$root" "$build" -- "$@"
