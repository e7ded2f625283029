#!/usr/bin/env bash
# Runs pg_scenario.qx against the built-in engine and against a private
# PostgreSQL server through the plug-in. The server gets a fresh data folder
# in a temporary folder owned by the postgres user (tests run as root), a
# free port on 127.0.0.1, and is stopped whatever happens; when it cannot
# start the test fails. Each trace must equal its expected file, and the two
# must be equal apart from the lines marked "~", the PostgreSQL run's
# "connect" lines (a refused connection, then the real one) and its end, where the program checks that calls made
# after the server stopped set the error state.
#
# Before that, pg_sharing.qx runs as two processes on one database (a
# writer holding an uncommitted row, a reader run meanwhile and after), and
# their traces in order must equal SHARING.expected.
#
# usage: pg_scenario.sh QXC QXRT PLUGIN.so SOURCE.qx SQLITE.expected POSTGRESQL.expected WORKDIR
#        SHARING.qx SHARING.expected
set -u
qxc=$1 qxrt=$2 plugin=$3 source=$4 want_sqlite=$5 want_pg=$6 work=$7 sharing=$8 want_sharing=$9
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/pg_ctl" ] || { echo "FAIL: no PostgreSQL server programs under /usr/lib/postgresql"; exit 1; }

tmp=$(mktemp -d) || exit 1
chown postgres: "$tmp" && chmod 700 "$tmp" || { echo "FAIL: cannot hand $tmp to the postgres user"; exit 1; }
as_pg() { runuser -u postgres -- "$@"; }
stop_server() {
  [ -f "$tmp/data/postmaster.pid" ] && as_pg "$bin/pg_ctl" -D "$tmp/data" -m immediate -w stop > /dev/null 2>&1
  return 0
}
cleanup() {
  [ -n "${runner:-}" ] && kill "$runner" 2> /dev/null
  stop_server
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

if ! as_pg "$bin/initdb" -D "$tmp/data" -U postgres --auth=trust -E UTF8 --locale=C > "$tmp/initdb.log" 2>&1; then
  echo "FAIL: initdb"; cat "$tmp/initdb.log"; exit 1
fi
# A port nothing listens on; another is tried when the start still fails.
port=""
for attempt in 1 2 3 4 5; do
  p=$((20000 + RANDOM % 20000))
  (exec 3<> "/dev/tcp/127.0.0.1/$p") 2> /dev/null && continue
  if as_pg "$bin/pg_ctl" -D "$tmp/data" -l "$tmp/server.log" -w -t 30 \
      -o "-p $p -k $tmp -c listen_addresses=127.0.0.1" start > /dev/null 2>&1; then
    port=$p
    break
  fi
done
if [ -z "$port" ]; then
  echo "FAIL: the PostgreSQL server did not start"; cat "$tmp/server.log"; exit 1
fi
if ! as_pg "$bin/psql" -h 127.0.0.1 -p "$port" -U postgres -q -c "CREATE DATABASE scenario" > /dev/null; then
  echo "FAIL: CREATE DATABASE"; exit 1
fi

rm -rf "$work" && mkdir -p "$work" || exit 1

# Starts the program in $work/RUN in the background ($runner) with the file
# SIGNAL present, and waits (a minute at most) until the program deletes
# it; false when it never does.
start_until_signal() {
  touch "$work/$1/$2"
  (cd "$work/$1" && exec timeout 120 "$qxrt" > stdout.log 2> stderr.log) &
  runner=$!
  for _ in $(seq 600); do
    [ -e "$work/$1/$2" ] || return 0
    kill -0 "$runner" 2> /dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Two processes, one database.
as_pg "$bin/psql" -h 127.0.0.1 -p "$port" -U postgres -q -c "CREATE DATABASE sharing" > /dev/null || { echo "FAIL: CREATE DATABASE sharing"; exit 1; }
printf 'Source = %s\nPlugin = %s\n' "$sharing" "$plugin" > "$work/sharing.qxp"
if ! "$qxc" build "$work/sharing.qxp" --dev "$work/writer" > "$work/build.log" 2>&1; then
  echo "FAIL: qxc build sharing"; cat "$work/build.log"; exit 1
fi
cp -r "$work/writer" "$work/reader"
for role in writer reader; do
  printf '127.0.0.1\n%s\nsharing\npostgres\n' "$port" > "$work/$role/connect.txt"
  echo "$role" > "$work/$role/role.txt"
done
start_until_signal writer wait.txt || { echo "FAIL: the writer did not reach its uncommitted row"; cat "$work/writer/stderr.log"; exit 1; }
read_shared() {
  rm -f "$work/reader/trace.log"
  (cd "$work/reader" && timeout 60 "$qxrt" > stdout.log 2> stderr.log) || { echo "FAIL: the reader"; cat "$work/reader/stderr.log"; exit 1; }
  cat "$work/reader/trace.log" >> "$work/sharing.log"
}
: > "$work/sharing.log"
read_shared
touch "$work/writer/go.txt"
wait "$runner" || { echo "FAIL: the writer"; cat "$work/writer/stderr.log"; exit 1; }
runner=""
cat "$work/writer/trace.log" > "$work/writer.log"
read_shared
{ sed -n 1p "$work/writer.log"; sed -n 1p "$work/sharing.log"; sed -n 2p "$work/writer.log"; sed -n 2p "$work/sharing.log"; } > "$work/sharing.trace"
diff -u "$want_sharing" "$work/sharing.trace" || { echo "FAIL: the two processes' traces differ from $want_sharing"; exit 1; }

printf 'Source = %s\nPlugin = %s\n' "$source" "$plugin" > "$work/scenario.qxp"
if ! "$qxc" build "$work/scenario.qxp" --dev "$work/sqlite" > "$work/build.log" 2>&1; then
  echo "FAIL: qxc build"; cat "$work/build.log"; exit 1
fi
cp -r "$work/sqlite" "$work/postgresql"

(cd "$work/sqlite" && timeout 60 "$qxrt" > stdout.log 2> stderr.log) || { echo "FAIL: the built-in run"; cat "$work/sqlite/stderr.log"; exit 1; }

printf '127.0.0.1\n%s\nscenario\npostgres\n' "$port" > "$work/postgresql/connect.txt"
start_until_signal postgresql stop.txt || { echo "FAIL: the program did not reach the stop"; exit 1; }
as_pg "$bin/pg_ctl" -D "$tmp/data" -m fast -w stop > /dev/null 2>&1 || { echo "FAIL: pg_ctl stop"; exit 1; }
touch "$work/postgresql/stopped.txt"
wait "$runner"
status=$?
runner=""
[ $status -eq 0 ] || { echo "FAIL: the PostgreSQL run ended with $status"; cat "$work/postgresql/stderr.log"; exit 1; }

fail=0
for run in sqlite postgresql; do
  want=$want_sqlite
  [ $run = postgresql ] && want=$want_pg
  if ! diff -u "$want" "$work/$run/trace.log"; then echo "FAIL: the $run trace differs from $want"; fail=1; fi
done
# Where the engines agree.
grep -av '^~' "$work/sqlite/trace.log" > "$work/sqlite.agreed"
grep -av '^~' "$work/postgresql/trace.log" | sed -e '/^connect/d' -e '/^server stopped/,/^again/d' > "$work/postgresql.agreed"
if ! diff -u "$work/sqlite.agreed" "$work/postgresql.agreed"; then echo "FAIL: the engines disagree outside the marked lines"; fail=1; fi
exit $fail
