#!/usr/bin/env bash
# list_mouse.qx driven by real X input: heading clicks (one sorts, one is
# taken by SortColumn), a double click, a check cell and an editable cell
# typed into, then Down to the folder, Left to collapse it and Right to
# expand it, each checked in the trace with the rows they leave.
#
# usage: list_mouse.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program list_mouse
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT

win=$(gui_wait_window '^List mouse$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_geometry "$win"
gui_trace_lines 1
n=1
step() {  # what, then the number of trace lines it adds
  n=$((n + $2)); gui_trace_lines $n || { echo "FAIL: no trace for $1"; cat trace.log; exit 1; }
}
# Rows are 18 pixels high below a 20-pixel heading: row r is centred at
# y 41 + 18 r; the columns start at x 12, 112 and 162.
at() { xdotool mousemove $((X + $1)) $((Y + $2)); }
at 60 22; xdotool click 1; step "the Name heading" 1
xdotool key r; step "a report" 1
at 130 22; xdotool click 1; step "the Count heading" 1
xdotool key r; step "a report" 1
at 60 95; xdotool click --repeat 2 --delay 80 1; step "a double click on pear" 2
sleep 1
at 175 41; xdotool click 1; step "the check cell of apple" 1
sleep 1
at 130 95; xdotool click 1; sleep 0.5
xdotool type 7; xdotool key Return; step "the editable cell of pear" 1
xdotool key r; step "a report" 1
at 60 41; xdotool click 1; step "a click on apple" 1
xdotool key Down; step "Down" 1
xdotool key Left r; step "Left on the folder" 1
xdotool key Right r; step "Right on the folder" 1
xdotool key q
gui_expect_clean_exit $pid || exit 1
trap - EXIT
cat > want.trace <<'END'
open
SortColumn 0
rows: apple cherry+ stone pear, sort 0
SortColumn 1
rows: apple cherry+ stone pear, sort 1
Change 3
DoubleClick 3
CellAction 0,2 [] True
CellAction 3,1 [7] False
rows: apple cherry+ stone pear(7), sort 1
Change 0
Change 1
rows: apple cherry pear(7), sort 1
rows: apple cherry+ stone pear(7), sort 1
END
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs:"; diff want.trace trace.log; exit 1; }
echo "PASS: heading sorts, SortColumn, double click, check cell, cell editor and the arrow keys"
