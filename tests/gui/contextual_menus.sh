#!/usr/bin/env bash
# contextual_menus.qx driven by real input: a right-click on the list box
# opens the program's menu (an item chosen by a click goes on to its Action
# when the handler returns False; a submenu item chosen by the arrows and
# Return); Shift+F10 opens the focused list's menu; a right-click where no
# control builds one opens the window's, and where the window builds none
# either the press reaches the canvas; the edit field's usual menu copies
# (seen on the clipboard) and, from the Menu key, selects all; so does a
# list box's, which selects the row under the right-click and copies it;
# PopUpAt shows a menu from code, skipping its disabled item, and gives Nil
# when dismissed. Screenshots show the menu and its submenu.
#
# usage: contextual_menus.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program contextual_menus
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT

fail=0
win=$(gui_wait_window '^Context Host$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_geometry "$win"
wx=$X wy=$Y
gui_trace_lines 4 || { echo "FAIL: the item checks did not run"; cat trace.log; exit 1; }
sleep 0.5
lines=4
# Waits for the next trace line.
next() {
  lines=$((lines + ${1:-1}))
  gui_trace_lines $lines || { echo "FAIL: no trace line $lines after $2"; cat trace.log; exit 1; }
}
menu_area() { echo "110x70+$(($1 + 2))+$(($2 + 2))"; }
# Does the input (xdotool words) that opens a menu at the screen point and
# waits up to 10 s for it to show there: the count of dark pixels (text
# and frames) there changes by 60 or more.
open_menu() {
  local x=$1 y=$2 before now i; shift 2
  import -window root area.png
  before=$(gui_count_dark area.png "$(menu_area $x $y)")
  xdotool "$@"
  for i in $(seq 1 40); do
    import -window root area.png
    now=$(gui_count_dark area.png "$(menu_area $x $y)")
    [ $((now - before)) -ge 60 ] || [ $((before - now)) -ge 60 ] && { sleep 0.2; return 0; }
    sleep 0.25
  done
  echo "FAIL: no menu showed at $x,$y after: $*"; cat trace.log; exit 1
}

# The list's menu by a right-click; its first item ("Open") by a click.
px=$((wx + 60)) py=$((wy + 150))
xdotool mousemove $px $py && sleep 0.2
import -window root before.png
open_menu $px $py click 3
import -window root menu.png
xdotool mousemove $((px + 30)) $((py + 12)) && sleep 0.2 && xdotool click 1
next 3 "a click on Open"
before=$(gui_count_dark before.png "$(menu_area $px $py)")
shown=$(gui_count_dark menu.png "$(menu_area $px $py)")
[ "$shown" -ge $((before + 60)) ] || { echo "FAIL: no menu showed at the right-click ($before, then $shown dark pixels)"; fail=1; }

# Again; Export's submenu by the arrows, its second item by Return.
open_menu $px $py mousemove $px $py click 3
xdotool key Down Down Right && sleep 0.4
import -window root submenu.png
xdotool key Down Return
next 2 "the submenu"
right=$(gui_count_dark submenu.png "110x60+$((px + 110))+$((py + 15))")
[ "$right" -ge 60 ] || { echo "FAIL: no submenu showed beside the menu ($right dark pixels)"; fail=1; }

# The focused list's menu by Shift+F10, dismissed by Escape.
xdotool mousemove $((wx + 60)) $((wy + 68)) click 1 && sleep 0.3
open_menu $((wx + 28)) $((wy + 68)) key shift+F10
xdotool key Escape
next 1 "Shift+F10"

# The window's own menu where no control is; its item by the keyboard.
open_menu $((wx + 400)) $((wy + 250)) mousemove $((wx + 400)) $((wy + 250)) click 3
xdotool key Down Return
next 2 "the window's menu"

# Over the canvas the window builds no menu: the press reaches the canvas.
xdotool mousemove $((wx + 280)) $((wy + 250)) click 3 && sleep 0.3
next 2 "the press on the canvas"

# The edit field's usual menu: Copy puts "hello" on the clipboard.
open_menu $((wx + 100)) $((wy + 32)) mousemove $((wx + 100)) $((wy + 32)) click 3
xdotool key Down Down Return && sleep 0.5
clip=$(xclip -o -selection clipboard 2>/dev/null)
[ "$clip" = hello ] || { echo "FAIL: Copy of the edit field's menu put '$clip' on the clipboard"; fail=1; }
# The Menu key in the focused field: Paste, then Select All.
xdotool mousemove $((wx + 100)) $((wy + 32)) click 1 && sleep 0.3
open_menu $((wx + 28)) $((wy + 28)) key Menu
xdotool key Down Down Return && sleep 0.3
# The plain list's usual menu: the right-click selects the row under it,
# Copy copies it; then Select All.
open_menu $((wx + 300)) $((wy + 146)) mousemove $((wx + 300)) $((wy + 146)) click 3
xdotool key Down Return && sleep 0.5
clip=$(xclip -o -selection clipboard 2>/dev/null)
[ "$clip" = beta ] || { echo "FAIL: Copy of the list's menu put '$clip' on the clipboard"; fail=1; }
open_menu $((wx + 300)) $((wy + 146)) click 3
xdotool key Down Down Return && sleep 0.3
xdotool mousemove $((wx + 310)) $((wy + 33)) click 1
next 1 "Report"

# A menu from code: the disabled Blue is skipped; then dismissed.
open_menu $((wx + 260)) $((wy + 100)) mousemove $((wx + 310)) $((wy + 73)) click 1
xdotool key Down Down Down Return
next 1 "the Pop button"
open_menu $((wx + 260)) $((wy + 100)) mousemove $((wx + 310)) $((wy + 73)) click 1
xdotool key Escape
next 1 "the dismissed pop-up"

gui_wait_clean_exit $pid
expected='new item enabled True visible True count 0
cycle refused: A menu item cannot be appended to itself or to one of its own items.
Item(1) of 1 is out of bounds
Item(0) child
list menu at 40,90
list chose Open
action Open
list menu at 40,90
list chose Picture
list menu at 8,8
window menu at 400,250
window chose Window Item
window menu at 280,250
canvas down at 20,10
selection 0 11, rows 3
pop chose Green
pop chose nothing'
[ "$(cat trace.log)" = "$expected" ] || { echo "FAIL: the trace differs:"; diff <(echo "$expected") trace.log; fail=1; }
[ $fail -eq 0 ] || exit 1
echo "PASS: contextual menus open by right-click, Menu key and Shift+F10, with submenus, defaults and PopUpAt"
