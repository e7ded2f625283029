#!/usr/bin/env bash
# Project item kind 10: "Database = FILE; Name" in a project makes qxc write
# a database item (the path text and two values), and the program gets its
# Database object by ProjectDatabase(Name), opened relative to the
# application's folder at its first use. Two runs: the second finds the
# first's committed row in the same file. A database item whose file
# cannot be opened gives an object whose error state says why.
#
# usage: database_project.sh QXC QXRT WORKDIR
set -u
qxc=$1 qxrt=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

printf 'Source = %s\nDatabase = shop.db; Shop\nDatabase = no such folder/x.db; Broken\n' "$here/database_project.qx" > program.qxp
"$qxc" build program.qxp --dev image || fail "qxc build"
run() {
  (cd image && rm -f trace.log && timeout 60 ${QX_I386_LAUNCHER-} "$qxrt" > stdout.log 2> stderr.log) || {
    cat image/stderr.log; fail "the runtime ended with status $?"
  }
}
run
printf 'the same object each time: True\nvisits 1\nfile shop.db\nbroken: unable to open database file\n' | cmp -s - image/trace.log ||
  { cat image/trace.log; fail "first run: trace.log differs"; }
run
grep -qx 'visits 1,2' image/trace.log || { cat image/trace.log; fail "second run did not find the first run's row"; }
[ "$(sqlite3 image/shop.db 'SELECT count(*) FROM visit')" = 2 ] || fail "the sqlite3 shell does not see two rows"

printf 'Source = %s\nDatabase = \n' "$here/database_project.qx" > empty.qxp
"$qxc" build empty.qxp --dev empty 2> empty.err && fail "a Database without a path was accepted"
grep -q "Database needs the path of its file" empty.err || { cat empty.err; fail "no clear message for a Database without a path"; }
echo "database_project: all cases passed"
