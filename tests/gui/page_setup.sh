#!/usr/bin/env bash
# page_setup.qx: the page setup dialog as a person uses it. Landscape and a
# left margin of 50 chosen and confirmed with Return come back in the setup
# string; Escape cancels and changes nothing; margins wider than the paper
# bring a message and keep the dialog until they are corrected.
#
# usage: page_setup.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program page_setup
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT
main=$(gui_wait_window '^Printing$') || { echo "FAIL: the window did not appear"; exit 1; }
sleep 0.3

# Opens the dialog with P; sets DX, DY to its top-left corner.
open_dialog() {
  xdotool windowfocus --sync "$main" 2>/dev/null; xdotool key --window "$main" p
  dialog=$(gui_wait_window '^Page Setup$') || { echo "FAIL: the dialog did not appear"; exit 1; }
  sleep 0.3
  gui_geometry "$dialog"; DX=$X DY=$Y
  xdotool windowfocus --sync "$dialog" 2>/dev/null  # as a window manager would
}
# Types a number into the margin field at x offset $1 (left 110, right 204).
margin() {
  xdotool mousemove --sync $((DX + $1 + 20)) $((DY + 152)) click 1
  xdotool key ctrl+a BackSpace; xdotool type "$2"
}
gone() {
  for i in $(seq 1 40); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0; sleep 0.25; done
  echo "FAIL: $2"; exit 1
}

open_dialog
xdotool mousemove --sync $((DX + 215)) $((DY + 62)) click 1
margin 110 50
xdotool key Return
gone '^Page Setup$' "Return did not confirm the dialog"

open_dialog
xdotool mousemove --sync $((DX + 120)) $((DY + 62)) click 1
xdotool key Escape
gone '^Page Setup$' "Escape did not cancel the dialog"

open_dialog
margin 110 500
margin 204 500
xdotool key Return
sleep 1
xdotool search --onlyvisible --name '^Page Setup$' >/dev/null || { echo "FAIL: margins wider than the paper were taken"; exit 1; }
xdotool key Return   # closes the message
sleep 0.5
margin 110 40
margin 204 30
xdotool key Return
gone '^Page Setup$' "corrected margins were not taken"

xdotool windowfocus --sync "$main" 2>/dev/null; xdotool key --window "$main" q
gui_wait_clean_exit "$pid"
printf '%s\n' "ready" \
  "True QXPS1;paper=Letter;orientation=landscape;resolution=72;margins=50,18,18,18 724x576" \
  "False QXPS1;paper=Letter;orientation=landscape;resolution=72;margins=50,18,18,18 724x576" \
  "True QXPS1;paper=Letter;orientation=landscape;resolution=72;margins=40,18,30,18 722x576" > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs:"; diff want.trace trace.log; exit 1; }
echo "PASS: the page setup dialog takes, cancels and refuses settings as a person sees them"
