#!/usr/bin/env bash
# list_resize.qx grown by 200 x 100 pixels: the list keeps its left edge and
# width and grows downwards, its scroll bar (the arrows' dark pixels) stays
# in the list's rightmost 17 pixels down to the new bottom, nothing of it
# shows beside the list, and the button locked right moves by 200.
#
# usage: list_resize.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program list_resize
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT
fail() { echo "FAIL: $*"; cat trace.log 2>/dev/null; exit 1; }
win=$(gui_wait_window '^Growing list$') || fail "the window did not appear"
sleep 1
xdotool windowsize --sync "$win" 500 300 2>/dev/null || xdotool windowsize "$win" 500 300
gui_trace_lines 1 || fail "no Resized event"
grep -qx 'resized to 500x300, list 10,10 150x250, button at 390' trace.log || fail "the controls' bounds after growing"
sleep 1
gui_geometry "$win"
import -window root shot.png
# The scroll bar's strip: its up arrow at the top, its down arrow at the new
# bottom (list bottom 260).
up=$(gui_count_dark shot.png "17x17+$((X + 143))+$((Y + 10))")
down=$(gui_count_dark shot.png "17x17+$((X + 143))+$((Y + 243))")
[ "$up" -gt 3 ] && [ "$down" -gt 3 ] || fail "no scroll bar arrows at the list's right edge ($up at the top, $down at the bottom)"
# Between the list and the button, and below the button: window background.
beside=$(gui_count_dark shot.png "220x250+$((X + 165))+$((Y + 45))")
[ "$beside" -eq 0 ] || fail "$beside dark pixels beside the list (its scroll bar drifted)"
button=$(gui_count_dark shot.png "100x30+$((X + 390))+$((Y + 10))")
[ "$button" -gt 20 ] || fail "the button did not move with the right edge"
kill $pid 2>/dev/null; wait $pid 2>/dev/null; trap - EXIT
echo "PASS: a growing window keeps its list's scroll bar at the list and moves locked controls exactly"
