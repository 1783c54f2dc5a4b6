#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL 15 cluster: initdb into a
# temporary directory, listening only on a Unix socket in that directory,
# ZELVAR_PG_URI set to its "postgres" database for the command, the cluster
# stopped and removed when the script ends, also on failure.
#   scripts/with-postgres.sh [--tcp] COMMAND...
# --tcp (for benchmarks that compare against a database reached over the
# network): the cluster also listens on 127.0.0.1 on a free port, where roles
# log in with a password (SCRAM), and ZELVAR_PG_TCP_URI names its "postgres"
# database there. The password is made for the run; it reaches libpq through
# a password file of the run (PGPASSFILE) and the reader role through
# ZELVAR_PG_READER_PASSWORD, never a command line.
# ZELVAR_SKIP_PG=1 (ignored when CI=true) runs the command without a cluster.
set -euo pipefail
tcp=false
if [ "${1:-}" = --tcp ]; then
  tcp=true
  shift
fi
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
init_auth=(--auth=trust)
if $tcp; then
  password=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
  (umask 077 && printf '%s\n' "$password" >"$dir/pwfile")
  [ ${#as_owner[@]} -eq 0 ] || chown postgres: "$dir/pwfile"
  init_auth=(--auth-local=trust --auth-host=scram-sha-256 --pwfile="$dir/pwfile")
fi
"${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U postgres "${init_auth[@]}" -E UTF8 --locale=C.UTF-8 \
  >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; echo "with-postgres: initdb failed" >&2; exit 1; }
rm -f "$dir/pwfile"
start() { # $1: port, $2: listen addresses
  "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" \
    -o "-k $dir -p $1 -c listen_addresses='$2' -c max_connections=200 -c fsync=off" -w start >/dev/null
}
port=5432
if $tcp; then
  # A port another program holds makes the start fail: try a few others.
  for _ in 1 2 3 4 5 6 7 8; do
    port=$((20000 + RANDOM % 40000))
    if start "$port" 127.0.0.1; then started=true; break; fi
  done
  ${started:-false} || { cat "$dir/server.log" >&2; echo "with-postgres: the cluster did not start" >&2; exit 1; }
  (umask 077 && printf '127.0.0.1:%s:*:*:%s\n' "$port" "$password" >"$dir/pgpass")
  export PGPASSFILE=$dir/pgpass ZELVAR_PG_READER_PASSWORD=$password
  export ZELVAR_PG_TCP_URI="postgresql://127.0.0.1:$port/postgres?user=postgres"
else
  start "$port" '' || { cat "$dir/server.log" >&2; echo "with-postgres: the cluster did not start" >&2; exit 1; }
fi
export ZELVAR_PG_URI="postgresql:///postgres?host=$dir&port=$port&user=postgres"
"$@"
