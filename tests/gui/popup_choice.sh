#!/usr/bin/env bash
# popup_choice.qx chosen with real clicks: the list opens under the click
# and takes the click on a row; Change comes once per new row, never for
# ListIndex set by code nor for the row that is already current, and the
# data receivers of the popup and of its row-tag provider follow it.
#
# usage: popup_choice.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program popup_choice
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT

win=$(gui_wait_window '^Popup$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_geometry "$win"
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.6; }
gui_trace_lines 1
# The list opens with the current row over the popup (its middle at y 22)
# and the rows below it about 19 pixels apart.
click 80 22; click 60 57; gui_trace_lines 4    # Red -> Blue
click 50 173; gui_trace_lines 5                # the button sets ListIndex 0 by code
click 80 22; click 60 20             # Red again: no change
click 80 22; click 60 39; gui_trace_lines 8    # Red -> Green
xdotool key q
gui_expect_clean_exit $pid || exit 1
trap - EXIT
printf '%s\n' "open 0 Red" "Change 2 Blue" "data Blue" "tag [blue tag]" "code set 0 Red" "Change 1 Green" \
  "data Green" "tag []" > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs:"; diff want.trace trace.log; exit 1; }
echo "PASS: the popup's list took the clicks; Change, then its receivers, only for the user's new choices"
