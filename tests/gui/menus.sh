#!/usr/bin/env bash
# menus.qx driven by clicks on its menu bar and by command keys; checks the
# trace, the bar's place above the client area and the clean end.
#
# usage: menus.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program menus
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT
lines() { gui_trace_lines "$1"; }
win=$(gui_wait_window '^Menus$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_geometry "$win"
lines 2
# The client area keeps its place (the window's Left and Top); the bar lies
# above it.
read -r left top < trace.log
[ "$X" -eq "$left" ] && [ "$Y" -eq $((top - 25)) ] && [ "$HEIGHT" -eq $((160 + 25)) ] ||
  { echo "FAIL: the frame is at $X,$Y ${WIDTH}x$HEIGHT, not $left,$((top - 25)) 300x185"; exit 1; }
sleep 0.5
import -window root shot.png
dark=$(gui_count_dark shot.png "60x20+$X+$((Y + 2))")
[ "$dark" -gt 20 ] || { echo "FAIL: no menu titles drawn in the bar ($dark dark pixels)"; exit 1; }
xdotool windowfocus --sync "$win" 2>/dev/null
# File > first item, by the mouse, then by the keyboard inside the menu.
xdotool mousemove $((X + 12)) $((Y + 12)) click 1; sleep 0.5
import -window root menu.png
xdotool key Down Return; lines 5
xdotool key ctrl+o; lines 8
xdotool key ctrl+z; lines 10    # Undo stays disabled: enabling runs, Action does not
xdotool key ctrl+c; lines 13
xdotool key ctrl+q
for i in $(seq 1 80); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
if kill -0 $pid 2>/dev/null; then echo "FAIL: the program did not end"; cat trace.log; exit 1; fi
wait $pid; status=$?
trap - EXIT
[ $status -eq 0 ] || { echo "FAIL: exit status $status"; cat stderr.log; exit 1; }
printf '%s\n' "$left $top" "Open Open file... key O" \
  "Window.EnableMenuItems" "App.EnableMenuItems" "FileOpen.Action Open file..." \
  "Window.EnableMenuItems" "App.EnableMenuItems" "FileOpen.Action Open file..." \
  "Window.EnableMenuItems" "App.EnableMenuItems" \
  "Window.EnableMenuItems" "App.EnableMenuItems" "EditCopy.Action" \
  "Window.EnableMenuItems" "App.EnableMenuItems" "Close" > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs:"; diff want.trace trace.log; exit 1; }
echo "PASS: the menu bar, its enabling, choices and command keys"
