#!/bin/bash
# with-private-postgres.sh COMMAND [ARGS...]
#
# Runs COMMAND beside a private PostgreSQL cluster made for it in a temporary folder:
# initdb and pg_ctl there, the server listening only on a Unix socket in that folder
# (listen_addresses=''), so nothing is reachable from the network and no system cluster
# is used or touched. Run as root, the cluster belongs to and runs as the unprivileged
# user nobody, as the server refuses to run as root.
#
# COMMAND sees:
#   VARRICK_TEST_POSTGRES          a connection string to the cluster's database postgres as
#                                  the superuser varrick (trust on the socket, no password);
#                                  tests make databases of their own there
#   VARRICK_TEST_POSTGRES_CONTROL  a script taking stop, start or restart, for tests of a
#                                  server that goes away
#
# Without the server's programs (package postgresql), COMMAND runs without them: its tests
# skip, or fail under VARRICK_REQUIRE_REFEREES=1. The server is stopped and the folder
# removed when this script ends, however it ends; should it be killed outright, a detached
# watchdog does so within a second. The exit status is COMMAND's.
set -euo pipefail

readonly READY_SECONDS=30

[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

bindir=""
for dir in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [ -x "$dir/initdb" ] && [ -x "$dir/pg_ctl" ]; then bindir=$dir; break; fi
done
if [ -z "$bindir" ]; then
  echo "with-private-postgres: initdb and pg_ctl not found (package postgresql); running without a server" >&2
  exec "$@"
fi

# Short and under /tmp: the socket's path must fit a sockaddr_un.
root=$(mktemp -d /tmp/varrick-pg.XXXXXX)
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$root"
  as_owner=(runuser -u nobody --)
fi
chmod 755 "$root"
data=$root/data
command_pid=""

stop() {  # pid: TERM, then KILL after 5 s
  kill -TERM "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  [ -z "$command_pid" ] || stop "$command_pid"
  [ ! -f "$data/postmaster.pid" ] || "${as_owner[@]}" "$bindir/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$root"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The watchdog leaves this script's process tree and its output. It kills only the
# postmaster whose pid file is in this run's folder.
( setsid bash -c '
    while kill -0 "$1" 2>/dev/null; do sleep 1; done
    pid=$(head -n 1 "$2/data/postmaster.pid" 2>/dev/null) &&
      grep -qF "$2/data" "/proc/$pid/cmdline" 2>/dev/null && kill -QUIT "$pid"
    sleep 1; rm -rf "$2"
  ' watchdog "$$" "$root" </dev/null >/dev/null 2>&1 & )

"${as_owner[@]}" "$bindir/initdb" -D "$data" -U varrick --auth=trust -E UTF8 --locale=C >"$root/initdb.log" 2>&1 ||
  { cat "$root/initdb.log" >&2; echo "with-private-postgres: initdb failed" >&2; exit 1; }

# The tests' control of the server: stop, start or restart, waiting until done.
cat >"$root/control" <<CONTROL
#!/bin/bash
exec ${as_owner[*]} "$bindir/pg_ctl" -D "$data" -l "$root/server.log" -w -t $READY_SECONDS -m fast \
  -o "-c listen_addresses='' -k $root -c fsync=off -c max_connections=60" "\$1"
CONTROL
chmod 755 "$root/control"
"$root/control" start >/dev/null || { tail -n 40 "$root/server.log" >&2; echo "with-private-postgres: the server did not start" >&2; exit 1; }

export VARRICK_TEST_POSTGRES="postgresql://varrick@/postgres?host=$root"
export VARRICK_TEST_POSTGRES_CONTROL=$root/control
# In the background, so that a signal to this script is handled at once.
"$@" <&0 &
command_pid=$!
set +e
wait "$command_pid"
status=$?
set -e
command_pid=""
exit "$status"
