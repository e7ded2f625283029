#!/usr/bin/env bash
# controls_input.qx driven by real X input: a scroll bar's arrow (one line)
# and trough (exactly one page), its thumb dragged without LiveScroll
# (nothing while it moves, one ValueChanged at the release), a tab that
# shows the other page's button (a click there reaches that button), and a
# single-mode timer started by a key that fires once.
#
# usage: controls_input.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program controls_input
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT

win=$(gui_wait_window '^Controls$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_geometry "$win"
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
gui_trace_lines 1
click 17 150; gui_trace_lines 2                 # the down arrow of the bar (x 10-26, y 10-160)
click 17 100; gui_trace_lines 3                 # the trough below the thumb
click 17 100; gui_trace_lines 4
# The thumb of value 21 of 0..100 lies around y 52.
xdotool mousemove $((X + 17)) $((Y + 52)) mousedown 1; sleep 0.3
for y in 60 70 80 90; do xdotool mousemove $((X + 17)) $((Y + y)); sleep 0.3; done
during=$(wc -l < trace.log)
xdotool mouseup 1; gui_trace_lines 5
click 125 22; gui_trace_lines 6                 # the tab "Second"
click 150 85; gui_trace_lines 7                 # where both pages have a button
xdotool key t; gui_trace_lines 8
sleep 0.5                             # a second firing would come now
xdotool key q
gui_expect_clean_exit $pid || exit 1
trap - EXIT
[ "$during" -eq 4 ] || { echo "FAIL: the thumb reported while it moved:"; cat trace.log; exit 1; }
dragged=$(sed -n 5p trace.log)
[[ $dragged =~ ^Bar\ ([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -gt 40 ] ||
  { echo "FAIL: the release did not report the dragged thumb: '$dragged'"; cat trace.log; exit 1; }
sed 5d trace.log > got.trace
printf '%s\n' "open" "Bar 1" "Bar 11" "Bar 21" "Tabs 1" "Two.Action" "Alarm fired, Mode 0" > want.trace
cmp -s want.trace got.trace || { echo "FAIL: trace.log differs:"; diff want.trace got.trace; exit 1; }
echo "PASS: line and page steps, a thumb reporting at its release, a tab switching pages and a timer"
