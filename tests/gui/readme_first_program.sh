#!/usr/bin/env bash
# The README's first program, end to end: taken from README.md, built with
# qxc, run; the window must show its button, a click on the button must
# show the message box, and dismissing it must end the program with status
# 0 and nothing on stderr.
#
# usage: readme_first_program.sh QXC README.md WORKDIR
set -u
qxc=$1 readme=$2 work=$3
source "$(dirname "$0")/gui_lib.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

# The indented block from "Window HelloWindow" to "End Window".
sed -n '/^    Window HelloWindow/,/^    End Window/p' "$readme" | sed 's/^    //' > hello.qx
grep -q 'MsgBox' hello.qx || { echo "FAIL: no first program in $readme"; exit 1; }
"$qxc" build hello.qx -o hello || { echo "FAIL: qxc build"; exit 1; }

$launcher ./hello > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT

win=$(gui_wait_window '^Hello$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_geometry "$win"
# No window manager: the content sits exactly where the placement put it.
[ "$X,$Y,$WIDTH,$HEIGHT" = "10,50,240,90" ] || { echo "FAIL: window at $X,$Y ${WIDTH}x$HEIGHT"; exit 1; }
# The window is mapped before it is painted: a loaded machine may take a
# few seconds more.
for i in $(seq 1 40); do
  sleep 0.5
  import -window root shot1.png
  face=$(gui_count shot1.png 240x90+10+50 'rgb(192,192,192)')
  caption=$(gui_count_dark shot1.png 180x20+40+75)
  [ "$face" -gt 10000 ] && [ "$caption" -gt 60 ] && break
done
[ "$face" -gt 10000 ] || { echo "FAIL: the window's face is not drawn ($face pixels)"; exit 1; }
[ "$caption" -gt 60 ] || { echo "FAIL: no caption on the button ($caption dark pixels)"; exit 1; }

# Click the middle of the button (left 20, top 20, 200 x 30).
xdotool mousemove $((X + 120)) $((Y + 35)) click 1
box=$(gui_wait_window '^QX App$') || { echo "FAIL: no message box after the click"; exit 1; }
gui_geometry "$box"
area="${WIDTH}x$((HEIGHT / 2))+$X+$Y"  # the upper half holds the text
half=$((WIDTH * HEIGHT / 2))
for i in $(seq 1 40); do
  sleep 0.5
  import -window root shot2.png
  boxface=$(gui_count shot2.png "$area" 'rgb(192,192,192)')
  text=$(gui_count_dark shot2.png "$area")
  [ "$boxface" -gt $((half / 2)) ] && [ "$text" -gt 80 ] && break
done
[ "$boxface" -gt $((half / 2)) ] || { echo "FAIL: the message box is not drawn ($boxface face pixels)"; exit 1; }
[ "$text" -gt 80 ] && [ "$text" -lt $((half / 4)) ] || { echo "FAIL: the message box shows no text ($text dark pixels)"; exit 1; }
kill -0 $pid 2>/dev/null || { echo "FAIL: the program ended before the box was dismissed"; exit 1; }

# Dismiss it with its OK button; the handler then quits.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 16 - 13)) click 1
for i in $(seq 1 80); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.25
done
if kill -0 $pid 2>/dev/null; then echo "FAIL: the program did not end"; exit 1; fi
wait $pid; status=$?
trap - EXIT
[ $status -eq 0 ] || { echo "FAIL: exit status $status"; cat stderr.log; exit 1; }
[ ! -s stderr.log ] || { echo "FAIL: stderr not empty:"; cat stderr.log; exit 1; }
echo "PASS: window, click, message box, clean exit"
