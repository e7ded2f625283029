#!/usr/bin/env bash
# Drives gdb to a breakpoint on a line of a .qx file: builds debug_target.qx
# with `qxc build --debug`, starts it under the emulator's gdb stub
# (qemu-i386-static -g, as docs/debugging.md describes for machines whose
# kernel does not run i386 code), loads the program's debug information
# through the script qxc wrote, stops on the line `Return sum` and checks
# the line gdb reports, the local `sum` (1 + ... + 10 = 55) and the
# String local `label`, then lets the program finish and checks its trace.
#
# usage: gdb_breakpoint.sh QXC WORKDIR
set -u
qxc=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
cp "$here/debug_target.qx" . || exit 1

"$qxc" build --debug debug_target.qx -o program || { echo "FAIL: qxc build --debug"; exit 1; }
for f in program program.debug program.gdb; do
  [ -s "$f" ] || { echo "FAIL: qxc build --debug wrote no $f"; exit 1; }
done
line=$(grep -n 'Return sum' debug_target.qx | cut -d: -f1)

# A free port on 127.0.0.1 for the stub.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
qemu-i386-static -g "$port" ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT

timeout 120 gdb-multiarch -nx -batch -x program.gdb \
  -ex "target remote 127.0.0.1:$port" \
  -ex "break debug_target.qx:$line" \
  -ex continue \
  -ex 'info line *$pc' \
  -ex 'print sum' \
  -ex 'print (char *) label->buffer + 1' \
  -ex 'print limit' \
  -ex 'delete' \
  -ex continue \
  ./program > gdb.log 2>&1
gdbstatus=$?
cat gdb.log
fail=0
grep -q "Line $line of \"debug_target.qx\"" gdb.log || { echo "FAIL: gdb did not stop on debug_target.qx:$line"; fail=1; }
grep -q '^\$1 = 55$' gdb.log || { echo "FAIL: the local sum is not 55"; fail=1; }
grep -q '^\$2 = .*"running"$' gdb.log || { echo "FAIL: the local label is not \"running\""; fail=1; }
grep -q '^\$3 = 10$' gdb.log || { echo "FAIL: the parameter limit is not 10"; fail=1; }
for i in $(seq 1 40); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
if kill -0 $pid 2>/dev/null; then echo "FAIL: the program did not finish after gdb let it go"; fail=1; fi
[ "$(cat trace.log 2>/dev/null)" = "55" ] || { echo "FAIL: trace.log is not 55"; fail=1; }
[ $gdbstatus -eq 0 ] || { echo "FAIL: gdb ended with status $gdbstatus"; fail=1; }
[ $fail -eq 0 ] && echo "PASS: gdb stopped on debug_target.qx:$line with sum = 55"
exit $fail
