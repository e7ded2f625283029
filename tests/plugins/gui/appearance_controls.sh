#!/usr/bin/env bash
# appearance_controls.qx with the appearance plug-in, driven by real X input
# and checked on screenshots and on its trace.
#
# usage: appearance_controls.sh QXC MAVROL.SO WORKDIR
set -u
qxc=$1 plugin=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../gui/gui_lib.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
printf 'Source = %s\nPlugin = %s\n' "$here/appearance_controls.qx" "$plugin" > program.qxp
"$qxc" build program.qxp -o program || { echo "FAIL: qxc build"; exit 1; }
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT

win=$(gui_wait_window '^Appearance$') || { echo "FAIL: the window did not appear"; cat stderr.log; exit 1; }
gui_geometry "$win"
fail=0
lines() { gui_trace_lines "$1"; }
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.2; }
shot() { sleep 0.4; import -window root "$1"; }
# Pixels lighter than the face grey inside the area (anti-aliased white text).
count_light() {
  convert "$1" -crop "$2" +repage -colorspace Gray -threshold 85% -format '%[fx:int(mean*w*h+0.5)]' info:
}
area() { echo "${3}x${4}+$((X + $1))+$((Y + $2))"; }
expect() {  # expect NAME COUNT OP VALUE
  if ! [ "$2" "$3" "$4" ]; then echo "FAIL: $1 ($2 $3 $4)"; fail=1; fi
}
lines 1

# The first look: a new bevel button shows "Untitled" centred (dark text in
# its middle, none near its ends); Bevel 2 draws three rings (grey of the
# shadow inside the black frame); the disabled arrows are grey; the
# disclosure triangle points left; the separator, popup arrow, placard and
# image well draw.
shot first.png
expect "dark caption pixels in the middle of Plain" "$(gui_count_dark first.png "$(area 25 44 50 16)")" -gt 20
expect "no caption near Plain's left end" "$(gui_count_dark first.png "$(area 12 45 8 14)")" -eq 0
expect "rings of the large bevel" "$(gui_count first.png "$(area 190 10 80 24)" 'rgb(128,128,128)')" -gt 150
expect "black arrows of the enabled LittleArrows" "$(gui_count_dark first.png "$(area 13 84 7 4)")" -gt 3
expect "no black arrows on the disabled LittleArrows" "$(gui_count_dark first.png "$(area 43 84 7 4)")" -eq 0
left=$(gui_count first.png "$(area 70 80 5 11)" 'rgb(255,255,255)')
right=$(gui_count first.png "$(area 75 80 5 11)" 'rgb(255,255,255)')
expect "left-facing triangle: more white on its right side" "$right" -gt "$left"
expect "separator's shadow line" "$(gui_count first.png "$(area 180 82 64 1)" 'rgb(128,128,128)')" -gt 50
expect "popup arrow" "$(gui_count_dark first.png "$(area 210 100 10 6)")" -gt 5
expect "image well's white inside" "$(gui_count first.png "$(area 243 103 34 34)" 'rgb(255,255,255)')" -gt 900
expect "the image well shows its picture centred" "$(gui_count first.png "$(area 252 114 16 12)" 'rgb(255,0,0)')" -ge 180
expect "the bevel button's icon at its left" "$(gui_count first.png "$(area 190 40 30 24)" 'rgb(255,0,0)')" -ge 150
expect "placard face" "$(gui_count first.png "$(area 102 82 60 36)" 'rgb(192,192,192)')" -gt 1500

click 50 22; lines 3                       # Go
click 140 22; lines 4                      # Toggle: on
shot toggled.png
expect "a toggled bevel button's face is the shadow grey" \
  "$(gui_count toggled.png "$(area 104 14 72 16)" 'rgb(128,128,128)')" -gt 600
click 140 22; lines 5                      # Toggle: off
click 230 22; lines 6; click 230 22; lines 7   # Sticky twice: stays on

# Pressed: the caption turns white; released outside, nothing fires.
xdotool mousemove $((X + 50)) $((Y + 22)) mousedown 1
shot pressed.png
expect "white caption of the pressed button" "$(count_light pressed.png "$(area 30 14 40 16)")" -gt 10
xdotool mousemove $((X + 50)) $((Y + 150)); sleep 0.3
xdotool mouseup 1; sleep 0.3

click 16 85; lines 8                       # upper arrow: Up
click 16 98; lines 9                       # lower arrow: Down
click 46 85; sleep 0.3                     # disabled: nothing
click 74 85; lines 10                       # triangle opens
shot opened.png
top=$(gui_count opened.png "$(area 70 82 11 3)" 'rgb(255,255,255)')
bottom=$(gui_count opened.png "$(area 70 88 11 4)" 'rgb(255,255,255)')
expect "the open triangle points down (wide at its top)" "$top" -gt "$bottom"
click 110 90; lines 12                     # placard: down and up with coordinates

# The menu pops up below the button: alpha (checked, the chosen row 0), a
# separator, omega; pick omega with the mouse.
xdotool mousemove $((X + 140)) $((Y + 52)) click 1; sleep 0.8
shot menu.png
expect "the button is drawn pressed while its menu is open" "$(count_light menu.png "$(area 120 44 40 16)")" -gt 10
click 140 95; lines 13

# Held on the lower arrow, Down repeats.
xdotool mousemove $((X + 16)) $((Y + 98)) mousedown 1; sleep 1.5
xdotool mouseup 1; sleep 0.3

xdotool key q
for i in $(seq 1 80); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
if kill -0 $pid 2>/dev/null; then echo "FAIL: the program did not end"; cat trace.log; exit 1; fi
wait $pid; status=$?
trap - EXIT
[ $status -eq 0 ] || { echo "FAIL: exit status $status"; cat stderr.log; exit 1; }
printf '%s\n' "Open" "Go.Action" "tracer.PerformAction" "Toggle True" "Toggle False" "Sticky True" "Sticky True" "Up" "Down" \
  "Tri True" "Card down 110,90" "Card up 110,90" "Menu 2 omega" > want.trace
head -n 13 trace.log > got.trace
cmp -s want.trace got.trace || { echo "FAIL: trace.log differs:"; diff want.trace got.trace; fail=1; }
repeats=$(tail -n +14 trace.log | grep -c '^Down$')
others=$(tail -n +14 trace.log | grep -vc '^Down$')
expect "Down repeated while held" "$repeats" -ge 3
expect "nothing but Down while held" "$others" -eq 0
[ $fail -eq 0 ] || exit 1
echo "PASS: the eight appearance controls draw and react"
