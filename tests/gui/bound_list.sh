#!/usr/bin/env bash
# bound_list.qx on screen: the three rows of the list's source are drawn as
# three lines of text, the row the source adds on key "a" as a fourth, and
# a click on the second line selects the source's second row (its two
# fields read back through the source, the row drawn in the selection
# colour); a click on the third line's editable second column selects that
# row too, and the text bound to the second column shows its age.
#
# usage: bound_list.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program bound_list
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT

win=$(gui_wait_window '^Bound list$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_geometry "$win"
gui_trace_lines 1 || { echo "FAIL: no trace"; exit 1; }
sleep 1
inside="190x130+$((X + 14))+$((Y + 14))"   # the rows, inside the frame and left of the scroll bar
import -window root before.png
mapfile -t before < <(gui_dark_rows before.png "$inside")
xdotool mousemove $((X + 120)) $((Y + 140)) click 1   # below the rows: the focus, no selection
xdotool key a
gui_trace_lines 2 || { echo "FAIL: key a was not handled"; cat trace.log; exit 1; }
sleep 0.5
import -window root after.png
mapfile -t after < <(gui_dark_rows after.png "$inside")
[ ${#before[@]} -eq 3 ] && [ ${#after[@]} -eq 4 ] || {
  echo "FAIL: ${#before[@]} lines of text before the source added a row (want 3), ${#after[@]} after (want 4)"
  exit 1
}
read -r first last <<<"${after[1]}"
xdotool mousemove $((X + 40)) $((Y + 14 + (first + last) / 2)) click 1
gui_trace_lines 3 || { echo "FAIL: the click selected nothing"; cat trace.log; exit 1; }
sleep 0.5
import -window root selected.png
navy=$(gui_count selected.png "$inside" 'rgb(0,0,128)')
read -r first last <<<"${after[2]}"
xdotool mousemove $((X + 160)) $((Y + 14 + (first + last) / 2)) click 1
gui_trace_lines 4 || { echo "FAIL: the click on the editable column selected nothing"; cat trace.log; exit 1; }
xdotool key q
gui_expect_clean_exit $pid || exit 1
trap - EXIT
printf '%s\n' "bound, 3 rows" "added, 4 rows" "selected Bob 42" "selected Cy 7" "age shows 7" | cmp -s - trace.log ||
  { echo "FAIL: trace.log:"; cat trace.log; exit 1; }
[ "$navy" -gt 500 ] || { echo "FAIL: $navy pixels of the selection colour (want a selected row)"; exit 1; }
echo "PASS: the source's rows drawn, its new row drawn at once, clicks select rows read through the source"
