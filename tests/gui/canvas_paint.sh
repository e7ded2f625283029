#!/usr/bin/env bash
# canvas_paint.qx on screen: backdrops where they belong (white see-through
# in the transparent one), the window's and the canvas's Paint drawing, and
# a drag in the canvas that draws outside Paint where it was released.
#
# usage: canvas_paint.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
# Picture 1: blue 40x30 with a white 20x10 hole at (10, 10), transparent.
# Picture 2: magenta 120x40 (the canvas's top part), opaque.
convert -size 40x30 xc:'rgb(0,0,255)' -fill white -draw 'rectangle 10,10 29,19' -type TrueColor BMP3:hole.bmp
convert -size 120x40 xc:'rgb(255,0,255)' -type TrueColor BMP3:band.bmp
cat > canvas.qxp <<PROJECT
Source = $here/canvas_paint.qx
DefaultWindow = CanvasWindow
Picture = hole.bmp; 1
Picture = band.bmp
PROJECT
"$qxc" build canvas.qxp -o program || { echo "FAIL: qxc build"; exit 1; }
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT
win=$(gui_wait_window '^Canvas$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_geometry "$win"
sleep 0.5
import -window root shot.png

fail=0
expect() {  # area colour minimum what
  local n
  n=$(gui_count shot.png "$1" "$2")
  [ "$n" -ge "$3" ] || { echo "FAIL: $4 ($n pixels of $2 in $1)"; fail=1; }
}
expect "40x10+$X+$Y" 'rgb(0,0,255)' 400 "the window's backdrop is not at its top-left corner"
expect "20x10+$((X + 10))+$((Y + 10))" 'rgb(255,255,0)' 200 "the transparent backdrop's white does not show the background"
expect "30x20+$((X + 250))+$((Y + 10))" 'rgb(0,255,0)' 600 "the window's Paint drawing is missing"
expect "120x40+$((X + 100))+$((Y + 60))" 'rgb(255,0,255)' 4800 "the canvas's backdrop is missing"
expect "120x1+$((X + 100))+$((Y + 120))" 'rgb(0,0,0)' 115 "the canvas's Paint line is not at canvas y 60"
expect "120x50+$((X + 100))+$((Y + 105))" 'rgb(255,255,0)' 4500 "the canvas's background is not the window's colour"

xdotool mousemove $((X + 110)) $((Y + 110)) && sleep 0.3
xdotool mousedown 1 && sleep 0.3
xdotool mousemove $((X + 130)) $((Y + 120)) && sleep 0.3
xdotool mousemove $((X + 150)) $((Y + 130)) && sleep 0.3
xdotool mouseup 1
sleep 0.7
import -window root after.png
n=$(gui_count after.png "10x10+$((X + 145))+$((Y + 125))" 'rgb(255,0,0)')
[ "$n" -ge 90 ] || { echo "FAIL: drawing outside Paint did not show ($n red pixels)"; fail=1; }

xdotool mousemove $((X + 20)) $((Y + 180)) key q 2>/dev/null
for i in $(seq 1 80); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
kill -0 $pid 2>/dev/null && { echo "FAIL: the program did not end"; exit 1; }
wait $pid
trap - EXIT
grep -q '^canvas paint 120x100$' trace.log || { echo "FAIL: no canvas Paint"; fail=1; }
grep -q '^down 10 50$' trace.log || { echo "FAIL: MouseDown not in canvas coordinates"; cat trace.log; fail=1; }
grep -q '^drag$' trace.log || { echo "FAIL: no MouseDrag"; fail=1; }
grep -q '^drawn into FF00 FFFF00$' trace.log || { echo "FAIL: DrawInto did not draw the window"; cat trace.log; fail=1; }
grep -q '^up 50 70$' trace.log || { echo "FAIL: MouseUp not where released"; cat trace.log; fail=1; }
[ $fail -eq 0 ] || exit 1
echo "PASS: backdrops, transparency, Paint of window and canvas, canvas mouse and drawing outside Paint"
