#!/usr/bin/env bash
# select_font.qx with the font chooser driven by real keys and clicks: it
# opens on the variables (the sample drawn in bold); Down picks the next
# family, a size typed in, Bold and Italic toggled by Space and OK by
# Return store the choice (True); in the second chooser a click changes
# Italic and Escape cancels (False, the variables kept). The sample line
# looks different in the two choosers.
#
# usage: select_font.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program select_font
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT

fail=0
win=$(gui_wait_window '^Font$') || { echo "FAIL: the font chooser did not appear"; cat stderr.log; exit 1; }
gui_geometry "$win"
# Keys go to the window under the pointer (no window manager here).
xdotool mousemove $((X + 200)) $((Y + 8))
sleep 0.5
import -window root first.png
xdotool key Down && sleep 0.2
xdotool key Tab ctrl+a && xdotool type 20 && sleep 0.2
xdotool key Tab space Tab space && sleep 0.3
xdotool key Return
gui_trace_lines 2 || { echo "FAIL: OK gave no answer"; cat trace.log; exit 1; }

second=$(gui_wait_window '^Font$') || { echo "FAIL: the second chooser did not appear"; exit 1; }
gui_geometry "$second"
xdotool mousemove $((X + 200)) $((Y + 8))
sleep 0.5
import -window root second.png
xdotool mousemove $((X + 300)) $((Y + 102)) click 1 && sleep 0.3
xdotool key Escape
gui_wait_clean_exit $pid

faces=$(sed -n 1p trace.log)
one=${faces#faces }; one=${one% then *}; two=${faces#* then }
grep -qx "first True $two 20 False True" trace.log || { echo "FAIL: OK did not store the choice"; cat trace.log; fail=1; }
grep -qx "second False $two 20 False True" trace.log || { echo "FAIL: Cancel did not leave the variables"; cat trace.log; fail=1; }
area="396x41+$((X + 12))+$((Y + 227))"
a=$(gui_count_dark first.png "$area") b=$(gui_count_dark second.png "$area")
[ "$a" -ge 100 ] && [ "$b" -ge 100 ] || { echo "FAIL: no sample line ($a and $b dark pixels)"; fail=1; }
[ "$a" != "$b" ] || { echo "FAIL: the sample line did not follow the choice"; fail=1; }
n=$(convert first.png -crop "250x190+$((X + 10))+$((Y + 25))" +repage -fill black +opaque 'rgb(0,0,128)' \
  -fill white -opaque 'rgb(0,0,128)' -format '%[fx:int(mean*w*h+0.5)]' info:)
[ "$n" -ge 100 ] || { echo "FAIL: the starting family is not selected in the list ($n pixels of selection)"; fail=1; }
[ $fail -eq 0 ] || exit 1
echo "PASS: SelectFont starts at the variables, stores the choice on OK and keeps them on Cancel"
