#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL 15 cluster: initdb into a
# temporary directory, listening only on a Unix socket in that directory,
# ZELVAR_PG_URI set to its "postgres" database for the command, the cluster
# stopped and removed when the script ends, also on failure.
# ZELVAR_SKIP_PG=1 (ignored when CI=true) runs the command without a cluster.
set -euo pipefail
if [ "${ZELVAR_SKIP_PG:-}" = 1 ] && [ "${CI:-}" != true ]; then
  "$@"
  exit
fi
bin=${ZELVAR_PG_BIN:-/usr/lib/postgresql/15/bin}
dir=$(mktemp -d "${TMPDIR:-/tmp}/zelvar-pg.XXXXXX")
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$dir"
  as_owner=(runuser -u postgres --)
fi
cleanup() {
  "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
"${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; echo "with-postgres: initdb failed" >&2; exit 1; }
"${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" \
  -o "-k $dir -c listen_addresses='' -c max_connections=200 -c fsync=off" -w start >/dev/null ||
  { cat "$dir/server.log" >&2; echo "with-postgres: the cluster did not start" >&2; exit 1; }
export ZELVAR_PG_URI="postgresql:///postgres?host=$dir&user=postgres"
"$@"
