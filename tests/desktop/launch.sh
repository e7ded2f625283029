#!/usr/bin/env bash
# launch.qx with a stand-in xdg-open first on PATH that logs how it was
# called: each path arrives whole, as one argument, and no shell runs it.
#
# usage: launch.sh QXC WORKDIR
set -u
qxc=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
bin=$(dirname "$qxc")
rm -rf "$work" && mkdir -p "$work/path" && cd "$work" || exit 1
"$qxc" build "$here/launch.qx" -o program || { echo "FAIL: qxc build"; exit 1; }
launcher=$(cat "$bin/../i386-launcher" 2>/dev/null || true)
cat > path/xdg-open <<'STANDIN'
#!/bin/sh
printf '%s|%s\n' "$#" "$1" >> "$OPEN_LOG"
STANDIN
chmod +x path/xdg-open
export OPEN_LOG=$work/opened.log
PATH="$work/path:$PATH" DISPLAY= timeout 60 $launcher ./program > stdout.log 2> stderr.log
status=$?
[ $status -eq 0 ] || { echo "FAIL: exit status $status"; cat stderr.log; exit 1; }
printf '%s\n' "nil" "done" > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs"; diff want.trace trace.log; exit 1; }
# The executable's folder is the work folder (the image is attached).
printf '%s\n' "1|$work/a b \$(touch pwned);é.txt" "1|$work/-n" > want.opened
for i in $(seq 1 40); do
  [ -f opened.log ] && [ "$(wc -l < opened.log)" -ge 2 ] && break
  sleep 0.25
done
sleep 0.5  # late, unexpected launches
sort want.opened > want.sorted; sort opened.log > got.sorted 2>/dev/null
cmp -s want.sorted got.sorted || { echo "FAIL: the opener saw:"; cat opened.log; echo "expected:"; cat want.opened; exit 1; }
[ -e pwned ] && { echo "FAIL: a shell ran part of the path"; exit 1; }
echo "PASS: Launch handed both paths to the opener as they stand"
