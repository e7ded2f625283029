#!/usr/bin/env bash
# menu_commands.qx driven by the mouse and the keyboard: Edit > Copy and
# Paste between two fields (mouse, then keys inside the menu), Cut and Paste
# by command keys, Clear by the mouse, a window handler that passes to the
# application's, a submenu item reached by the keyboard, an item of a menu
# array, an invisible item left out of its menu, and Quit.
#
# usage: menu_commands.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program menu_commands
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT
lines() { gui_trace_lines "$1"; }
win=$(gui_wait_window '^Menu commands$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_geometry "$win"
lines 1
xdotool windowfocus --sync "$win" 2>/dev/null
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.4; }
file=12 edit=50 view=95 bar=12 field1=47 field2=87 copy=77 clear=119
# Copy from the first field by the mouse; paste into the second by the keys
# inside the menu (Down reaches Paste, the only item enabled there).
click 100 $field1; xdotool key End shift+Home
click $edit $bar; click 70 $copy
click 100 $field2
click $edit $bar; xdotool key Down Return; lines 2
# Cut by its command key, Clear by the mouse, Paste by its command key.
click 100 $field1; xdotool key End shift+Home ctrl+x; lines 3
click 100 $field2; xdotool key End shift+Home
click $edit $bar; click 70 $clear; lines 4
xdotool key ctrl+v; lines 5
# View > Zoom by its key: the window's handler returns False.
xdotool key ctrl+m; lines 7
# The View menu holds Zoom and Mode only: Hidden is invisible, so the
# second field shows below the menu where a third row would be.
click $view $bar
import -window root view.png
white=$(gui_count view.png "80x12+$((X + 95))+$((Y + 80))" 'rgb(255,255,255)')
[ "$white" -gt 800 ] || { echo "FAIL: the View menu has a third row ($white white pixels)"; exit 1; }
# View > Mode > Fancy by the keys, twice: its check mark toggles.
xdotool key Down Down Right; sleep 0.3; xdotool key Return; lines 8
click $view $bar; xdotool key Down Down Right; sleep 0.3; xdotool key Return; lines 9
# File > Second: the only enabled member of the FileRecent array.
click $file $bar; xdotool key Down Return; lines 10
xdotool key ctrl+q
for i in $(seq 1 80); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
if kill -0 $pid 2>/dev/null; then echo "FAIL: the program did not end"; cat trace.log; exit 1; fi
wait $pid; status=$?
trap - EXIT
[ $status -eq 0 ] || { echo "FAIL: exit status $status"; cat stderr.log; exit 1; }
printf '%s\n' "Open 1 False False" "Field2 [alpha]" "Field1 []" "Field2 []" "Field2 [alpha]" \
  "Window.ViewZoom passes" "App.ViewZoom" "ModeFancy True" "ModeFancy False" \
  "App.FileRecent 1 Second" > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs:"; diff want.trace trace.log; exit 1; }
echo "PASS: menu handlers, the focused field's Edit menu, submenus and menu arrays"
