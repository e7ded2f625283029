#!/usr/bin/env bash
# select_color.qx with the colour chooser driven by real input: the chooser
# opens on the variable's colour; a red component typed in and OK store the
# new colour in the variable (True); Escape cancels (False, colour kept).
#
# usage: select_color.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program select_color
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT

fail=0
win=$(gui_wait_window '^Color$' || gui_wait_window '^Color$' || gui_wait_window '^Color$') ||
  { echo "FAIL: the colour chooser did not appear"; cat stderr.log; exit 1; }
gui_geometry "$win"
sleep 0.5
import -window root shot.png
# The chooser's two swatches (below its wheel) show the starting colour.
n=$(gui_count shot.png "60x10+$((X + 20))+$((Y + 135))" 'rgb(51,102,153)')
[ "$n" -ge 500 ] || { echo "FAIL: the chooser does not start at the variable's colour ($n pixels)"; fail=1; }
# The red component's field (the first of three, right of the wheel): 1.
xdotool mousemove $((X + 175)) $((Y + 55)) click 1 && sleep 0.2
xdotool key ctrl+a && xdotool type '1' && xdotool key Tab && sleep 0.3
xdotool mousemove $((X + 45)) $((Y + 177)) click 1   # OK

for i in $(seq 1 40); do grep -q '^first' trace.log 2>/dev/null && break; sleep 0.25; done
second=$(gui_wait_window '^Color$') || { echo "FAIL: the second chooser did not appear"; exit 1; }
sleep 0.3
xdotool key Escape

for i in $(seq 1 80); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
kill -0 $pid 2>/dev/null && { echo "FAIL: the program did not end"; exit 1; }
wait $pid
trap - EXIT
grep -qx 'first True FF6699' trace.log || { echo "FAIL: OK did not store the chosen colour"; cat trace.log; fail=1; }
grep -qx 'second False FF6699' trace.log || { echo "FAIL: Cancel did not leave the colour"; cat trace.log; fail=1; }
[ $fail -eq 0 ] || exit 1
echo "PASS: SelectColor starts at the variable's colour, stores the choice on OK and keeps it on Cancel"
