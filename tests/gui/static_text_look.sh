#!/usr/bin/env bash
# static_text_look.qx on screen: the CR LF text shows exactly two bands of
# text rows, one line apart; the right-aligned text ends at the right edge;
# the window is painted in its BackColor; alignment, colour and boldness
# set from code redraw the text centred, red and wider.
#
# usage: static_text_look.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program static_text_look
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT
win=$(gui_wait_window '^Look$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_geometry "$win"
sleep 0.5
import -window root shot.png

back=$(gui_count shot.png "240x120+$X+$Y" 'rgb(255,255,128)')
[ "$back" -gt 25000 ] || { echo "FAIL: the background colour is missing ($back pixels)"; exit 1; }

# Rows (or columns) of an area that hold dark pixels, as a string of 0/1.
profile() {
  local area=$1 scale=$2 shot=${3:-shot.png}
  convert "$shot" -crop "$area" +repage -colorspace Gray -threshold 50% -negate -scale "$scale" \
    -compress none pgm:- | tail -n +4 | tr -s ' \n' '\n' | grep -v '^$' | awk '{printf "%d", ($1 > 0)}'
}
rows=$(profile "100x60+$((X + 10))+$((Y + 10))" '1x60!')
bands=$(grep -o '1\+' <<<"$rows" | wc -l)
[ "$bands" -eq 2 ] || { echo "FAIL: expected two lines of text, rows: $rows"; exit 1; }
gap=$(sed -E 's/^0*1+(0+)1+0*$/\1/' <<<"$rows")
[ ${#gap} -le 6 ] || { echo "FAIL: an empty line between the two lines, rows: $rows"; exit 1; }
cols=$(profile "200x20+$((X + 10))+$((Y + 80))" '200x1!')
last=$(grep -o '.*1' <<<"$cols" | wc -c)
first=$(expr index "$cols" 1)
[ "$last" -ge 195 ] && [ "$first" -gt 120 ] || { echo "FAIL: not right-aligned, columns: $cols"; exit 1; }

xdotool mousemove $((X + 120)) $((Y + 110)) key c 2>/dev/null  # keys go to the window under the pointer
gui_trace_lines 1 || { echo "FAIL: no trace of the properties set from code"; exit 1; }
sleep 0.5
import -window root centred.png
cols=$(profile "200x20+$((X + 10))+$((Y + 80))" '200x1!' centred.png)
last=$(grep -o '.*1' <<<"$cols" | wc -c)
first=$(expr index "$cols" 1)
[ "$first" -gt 60 ] && [ "$first" -lt 100 ] && [ "$last" -gt 100 ] && [ "$last" -lt 140 ] ||
  { echo "FAIL: not centred, columns: $cols"; exit 1; }
red=$(gui_count centred.png "200x20+$((X + 10))+$((Y + 80))" 'rgb(255,0,0)')
[ "$red" -gt 40 ] || { echo "FAIL: the text is not red ($red pixels)"; exit 1; }
[ "$(cat trace.log)" = "align 1 colour 16711680 bold True italic False size 14 multi-line False" ] ||
  { echo "FAIL: the properties read back:"; cat trace.log; exit 1; }
xdotool key q 2>/dev/null
for i in $(seq 1 80); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
kill -0 $pid 2>/dev/null && { echo "FAIL: the program did not end"; exit 1; }
wait $pid; status=$?
trap - EXIT
[ $status -eq 0 ] || { echo "FAIL: exit status $status"; exit 1; }
echo "PASS: two lines for CR LF, right alignment, alignment and colour set from code"
