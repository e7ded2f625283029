#!/usr/bin/env bash
# styled_typing.qx driven by the keyboard and the mouse: text typed into a
# multi-line styled field with Return between two lines; a word selected
# and made bold by Format > Bold's command key (its strokes get darker);
# a word of the second line underlined by a button (a dark row appears
# under it); bold chosen at the caret styles the next typed character; the
# second field wraps its text onto several lines on its BackColor and,
# read-only, takes no typing; typing stops at the first field's limit; a third shows its
# scroll bar once lines are typed past its foot, and Edit > Copy and Paste
# by their command keys copy its last line (selected with the keys, which
# raises SelChange) and paste it after. A styled one-line field shows its
# text, not scroll bars.
#
# usage: styled_typing.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program styled_typing
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT
win=$(gui_wait_window '^Styled notes$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_client_geometry "$win"
xdotool windowfocus --sync "$win" 2>/dev/null
sleep 0.5
report() { xdotool key ctrl+r; gui_trace_lines "$1" || { echo "FAIL: no report $1"; cat trace.log; exit 1; }; }
shot() { sleep 0.5; import -window root "$1"; }
# The field's lines (text size 16): the first from y 12, the second below it.
# "second" spans about 56 pixels of the second.
line1="90x20+$((X + 12))+$((Y + 12))" second="50x21+$((X + 14))+$((Y + 31))"
# The most dark pixels in one pixel row of an area.
widest_row() {
  local w=${2%%x*}
  convert "$1" -crop "$2" +repage -colorspace Gray -threshold 50% -negate -scale "1x${2#*x}!" \
    -compress none pgm:- | tail -n +4 | tr -s ' \n' '\n' | grep -v '^$' | sort -n | tail -n 1 |
    awk -v w="$w" '{printf "%d", $1 * w / 255 + 0.5}'
}

shot start.png
white=$(gui_count start.png "186x18+$((X + 12))+$((Y + 202))" 'rgb(255,255,255)')
[ "$white" -gt 1600 ] || { echo "FAIL: the one-line styled field is covered ($white white pixels)"; exit 1; }

xdotool mousemove $((X + 150)) $((Y + 60)) click 1; sleep 0.3
xdotool type --delay 60 "plain words"; xdotool key Return; xdotool type --delay 60 "second line"
report 1
shot plain.png
xdotool key ctrl+Home shift+Right shift+Right shift+Right shift+Right shift+Right
xdotool key ctrl+b; report 2
shot bold.png
before=$(gui_count_dark plain.png "$line1") after=$(gui_count_dark bold.png "$line1")
[ $((after * 100)) -ge $((before * 115)) ] || { echo "FAIL: bold not drawn (dark pixels $before, then $after)"; exit 1; }

xdotool key ctrl+End Home shift+Right shift+Right shift+Right shift+Right shift+Right shift+Right
xdotool mousemove $((X + 250)) $((Y + 163)) click 1; report 3

# A click at the end of the second line ends the selection, whose colour
# would hide the underline; bold chosen there goes to the next character.
xdotool mousemove $((X + 290)) $((Y + 40)) click 1
shot underlined.png
before=$(widest_row plain.png "$second") after=$(widest_row underlined.png "$second")
[ "$after" -ge 40 ] && [ "$after" -gt $((before + 15)) ] ||
  { echo "FAIL: no underline under the selected word (widest dark row $before, then $after)"; exit 1; }
xdotool key ctrl+b; xdotool type "X"; xdotool key shift+Left; report 4
# 25 characters (the line end counts two): 15 more fit under the limit.
xdotool key End; xdotool type --delay 40 "abcdefghijklmnopqrstuvwxyz"; report 5
# The read-only field keeps its text.
xdotool mousemove $((X + 60)) $((Y + 150)) click 1; sleep 0.3
xdotool type --delay 40 "zz"; xdotool key BackSpace Return; report 6

convert underlined.png -crop "116x76+$((X + 12))+$((Y + 112))" +repage -colorspace Gray -threshold 50% -negate \
  -scale '1x76!' -compress none pgm:- | tail -n +4 | tr -s ' \n' '\n' | grep -v '^$' |
  awk '{printf "%d", ($1 > 0)}' > rows.txt
bands=$(grep -o '1\+' rows.txt | wc -l)
[ "$bands" -ge 3 ] || { echo "FAIL: the long text is not wrapped, rows: $(cat rows.txt)"; exit 1; }
back=$(gui_count underlined.png "116x76+$((X + 12))+$((Y + 112))" 'rgb(255,255,192)')
[ "$back" -gt 5000 ] || { echo "FAIL: the BackColor is not shown ($back pixels)"; exit 1; }

# Seven lines in a field of four: the scroll bar shows (its trough is not
# the field's white) and the last line is in sight.
bar="14x70+$((X + 184))+$((Y + 114))"
shot empty.png
xdotool mousemove $((X + 170)) $((Y + 150)) click 1; sleep 0.3
for n in 1 2 3 4 5 6; do xdotool type "$n"; xdotool key Return; done; xdotool type "7"
shot scrolled.png
blank=$(gui_count empty.png "$bar" 'rgb(255,255,255)') left=$(gui_count scrolled.png "$bar" 'rgb(255,255,255)')
[ "$blank" -gt 900 ] && [ "$left" -lt 300 ] || { echo "FAIL: no scroll bar (white pixels $blank, then $left)"; exit 1; }
foot=$(gui_count_dark scrolled.png "20x18+$((X + 144))+$((Y + 170))")
[ "$foot" -gt 10 ] || { echo "FAIL: the last line is not in sight"; exit 1; }
xdotool key shift+Home ctrl+c End ctrl+v ctrl+v; gui_trace_lines 8 || { echo "FAIL: nothing pasted"; cat trace.log; exit 1; }

xdotool key ctrl+q
gui_wait_clean_exit $pid
printf '%s\n' "plain words|second line [] bold False underline False" \
  "plain words|second line [plain] bold True underline False" \
  "plain words|second line [second] bold False underline True" \
  "plain words|second lineX [X] bold True underline False" \
  "plain words|second lineXabcdefghijklmno [] bold True underline False" \
  "plain words|second lineXabcdefghijklmno [] bold True underline False" "Log selected [7]" "pasted 21" > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs:"; diff want.trace trace.log; exit 1; }
echo "PASS: typing, Return, bold from the menu, underline from a button, bold at the caret, limit, read-only, wrapping, scrolling, copy and paste"
