#!/usr/bin/env bash
# password_areas.qx driven by the keyboard and the mouse: text typed into a
# multi-line password field, and the text of a styled one, show as stars
# (each field looks pixel for pixel like its neighbour holding stars); with
# the text selected the Edit menu offers neither Cut nor Copy, and their
# command keys leave the field and the clipboard as they were; switched
# off, Password shows the text, and switched on again the stars; a paste
# goes in hidden. A one-line password field copies and cuts nothing either.
#
# usage: password_areas.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
command -v xclip > /dev/null || { echo "FAIL: xclip is missing (scripts/setup installs it)"; exit 1; }
gui_build_program password_areas
$launcher ./program > stdout.log 2> stderr.log & pid=$!
xpid=
trap 'kill $pid $xpid 2>/dev/null' EXIT
win=$(gui_wait_window '^Password areas$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_client_geometry "$win"
xdotool windowfocus --sync "$win" 2>/dev/null
sleep 0.5
n=0
report() { xdotool key ctrl+r; n=$((n + 1)); gui_trace_lines $n || { echo "FAIL: no report $n"; cat trace.log; exit 1; }; }
shot() { xdotool mousemove $((X + 80)) $((Y + 142)) click 1; sleep 0.6; import -window root "$1"; }
# Whether an area of a shot equals the same area 170 pixels to the right.
alike() {
  local a="$2x$3+$((X + $4))+$((Y + $5))" b="$2x$3+$((X + $4 + 170))+$((Y + $5))"
  convert "$1" -crop "$a" +repage left.png && convert "$1" -crop "$b" +repage right.png &&
    [ "$(compare -metric AE left.png right.png null: 2>&1)" = 0 ]
}
# xclip serves the clipboard in the foreground until the end of the test.
printf 'before' > before.txt
xclip -quiet -selection clipboard before.txt > /dev/null 2>&1 & xpid=$!
for i in $(seq 1 40); do [ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" = before ] && break; sleep 0.25; done

xdotool mousemove $((X + 80)) $((Y + 30)) click 1; sleep 0.3
xdotool type --delay 60 "pass"; xdotool key Return; xdotool type --delay 60 "word"
xdotool key ctrl+a; report
xdotool key ctrl+c ctrl+x; report
[ "$(timeout 10 xclip -selection clipboard -o)" = before ] || { echo "FAIL: a password was copied"; exit 1; }
xdotool key ctrl+End
shot hidden.png
alike hidden.png 150 60 10 10 || { echo "FAIL: the multi-line password field shows more than stars"; exit 1; }
alike hidden.png 150 24 10 90 || { echo "FAIL: the styled password field shows more than stars"; exit 1; }
xdotool key ctrl+e
shot shown.png
alike shown.png 150 60 10 10 && { echo "FAIL: Password off still shows stars"; exit 1; }
alike shown.png 150 24 10 90 && { echo "FAIL: Password off still shows stars (styled)"; exit 1; }
xdotool key ctrl+e
shot again.png
alike again.png 150 60 10 10 || { echo "FAIL: Password on again shows more than stars"; exit 1; }

xdotool mousemove $((X + 80)) $((Y + 30)) click 1; sleep 0.3
xdotool key ctrl+End ctrl+v; report
xdotool mousemove $((X + 250)) $((Y + 142)) click 1; sleep 0.3
xdotool type --delay 60 "1234"; xdotool key ctrl+a ctrl+c ctrl+x; report
[ "$(timeout 10 xclip -selection clipboard -o)" = before ] || { echo "FAIL: a one-line password was copied"; exit 1; }
xdotool key ctrl+q
gui_wait_clean_exit $pid
kill $xpid 2>/dev/null
printf '%s\n' "pass|word [10] hidden words cut False copy False clear True paste True pin " \
  "pass|word [10] hidden words cut False copy False clear True paste True pin " \
  "pass|wordbefore [0] hidden words cut False copy False clear False paste True pin " \
  "pass|wordbefore [0] hidden words cut False copy False clear True paste True pin 1234" > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs:"; diff want.trace trace.log; exit 1; }
echo "PASS: password areas show stars, copy and cut nothing, and keep their text through Reveal and a paste"
