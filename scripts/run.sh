#!/usr/bin/env bash
# The main job: installs what is missing, builds, creates the demo database
# when it is absent, and starts the host on it with the demo login. Without a
# display it writes a screenshot of the module's window instead.
# ZELVAR_DATABASE may name a PostgreSQL database by its libpq URI; that one
# must exist with its schema (scripts/run-postgres.sh makes one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZELVAR_BUILD_DIR:-$root/build}
"$root/scripts/deps.sh"
"$root/scripts/build.sh"

database=${ZELVAR_DATABASE:-$build/demo/nmresce-demo.sqlite}
export ZELVAR_DEMO_PASSWORD=${ZELVAR_DEMO_PASSWORD:-zelvar}
case "$database" in
  postgresql://* | postgres://*) ;;
  *)
    if [ ! -f "$database" ]; then
      mkdir -p "$(dirname "$database")"
      "$build/bin/znmresce-db" demo "$database"
    fi
    ;;
esac

args=(--server "$database" --user "${ZELVAR_USER:-ADMIN}" --company "${ZELVAR_COMPANY:-1}" "$@")
export ZELVAR_PASSWORD=${ZELVAR_PASSWORD:-$ZELVAR_DEMO_PASSWORD}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  shot=$build/zelvar-host.png
  QT_QPA_PLATFORM=offscreen "$build/bin/zelvar-host" "${args[@]}" --screenshot "$shot"
  echo "No display: the module's window was written to $shot"
else
  exec "$build/bin/zelvar-host" "${args[@]}"
fi
