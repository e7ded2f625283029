#!/usr/bin/env bash
# window_input.qx driven by real X input; checks its trace and clean exit.
#
# usage: window_input.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program window_input
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT

win=$(gui_wait_window '^Input$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_geometry "$win"
lines() { gui_trace_lines "$1"; }
lines 1
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
key() { xdotool key "$1" 2>/dev/null; }
click 20 60; lines 2            # the check box
click 160 50; lines 3           # radio button Two
key Escape; key Return; lines 4 # no cancel button; the default button
key a; lines 5
xdotool mousemove $((X + 200)) $((Y + 120)) mousedown 1
xdotool mousemove $((X + 210)) $((Y + 125)); sleep 0.3
xdotool mousemove $((X + 220)) $((Y + 130)); sleep 0.3
xdotool mouseup 1; lines 7
key q
for i in $(seq 1 80); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
if kill -0 $pid 2>/dev/null; then echo "FAIL: the program did not end"; cat trace.log; exit 1; fi
wait $pid; status=$?
trap - EXIT
[ $status -eq 0 ] || { echo "FAIL: exit status $status"; cat stderr.log; exit 1; }
printf '%s\n' "Activate" "Box checked" "Two, One off" "Ok.Action" "KeyDown A" "MouseDown 200,120" \
  "MouseUp 220,130 after drags" "KeyDown Q" > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs:"; diff want.trace trace.log; exit 1; }
echo "PASS: clicks, keys and mouse capture reached their events"
