#!/usr/bin/env bash
# dialog_above.qx: a dialog shown by a window's Open is on top of that
# window once both are on the screen (no window manager restacks them here).
#
# usage: dialog_above.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
bin=$(dirname "$qxc")
source "$here/gui_lib.sh"
gui_build_program dialog_above
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT
main=$(gui_wait_window '^Below$') || { echo "FAIL: the window did not appear"; exit 1; }
dialog=$(gui_wait_window '^Above$') || { echo "FAIL: the dialog did not appear"; exit 1; }
sleep 0.5
gui_geometry "$dialog"
area="$((WIDTH - 20))x$((HEIGHT - 20))+$((X + 10))+$((Y + 10))"
import -window root shot.png
red=$(gui_count shot.png "$area" 'rgb(255,0,0)')
want=$(((WIDTH - 20) * (HEIGHT - 20) * 9 / 10))
[ "$red" -ge "$want" ] || { echo "FAIL: the dialog is covered ($red red pixels of $want)"; exit 1; }
xdotool windowfocus --sync "$main" 2>/dev/null; xdotool key --window "$main" q
gui_wait_clean_exit "$pid"
echo "PASS: the dialog stays above the window whose Open showed it"
