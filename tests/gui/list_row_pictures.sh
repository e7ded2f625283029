#!/usr/bin/env bash
# list_row_pictures.qx on screen: each row picture is drawn whole (10 x 10
# pixels of its colour) in the slot before its row's text, the red one on
# the first row above the blue one on the third, and nothing for the row
# between them; the receiver that a window binding gave the list's
# gotFocusAction part hears the list take the focus.
#
# usage: list_row_pictures.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program list_row_pictures
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT

win=$(gui_wait_window '^Row pictures$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_geometry "$win"
gui_trace_lines 1 || { echo "FAIL: no trace"; exit 1; }
sleep 1
import -window root shot.png
slot_top="24x30+$((X + 12))+$((Y + 10))"      # the first rows' picture slots
slot_below="24x70+$((X + 12))+$((Y + 40))"
count() { gui_count shot.png "$1" "$2"; }
red=$(count "$slot_top" 'rgb(255,0,0)') blue=$(count "$slot_below" 'rgb(0,0,255)')
red_below=$(count "$slot_below" 'rgb(255,0,0)') blue_top=$(count "$slot_top" 'rgb(0,0,255)')
xdotool mousemove $((X + 100)) $((Y + 95)) click 1
gui_trace_lines 2 || { echo "FAIL: the list's focus part did not report the focus"; cat trace.log; exit 1; }
xdotool key q
gui_expect_clean_exit $pid || exit 1
trap - EXIT
printf '%s\n' "row 0 picture 10, row 1 has none True" "the list got the focus" | cmp -s - trace.log ||
  { echo "FAIL: trace.log:"; cat trace.log; exit 1; }
[ "$red" -eq 100 ] && [ "$blue" -eq 100 ] && [ "$red_below" -eq 0 ] && [ "$blue_top" -eq 0 ] || {
  echo "FAIL: red pixels $red above and $red_below below, blue $blue below and $blue_top above (want 100, 0, 100, 0)"
  exit 1
}
echo "PASS: row pictures drawn whole in their rows' slots; the focus part bound in the window reported"
