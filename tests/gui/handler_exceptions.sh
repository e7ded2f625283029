#!/usr/bin/env bash
# handler_exceptions.qx driven by clicks: the caught exception leaves the
# program running; the uncaught one shows its message box, and dismissing
# it ends the program with status 1 and the message on stderr, naming the
# handler and line that raised it.
#
# usage: handler_exceptions.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program handler_exceptions
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT

win=$(gui_wait_window '^Exceptions$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_geometry "$win"
xdotool mousemove $((X + 60)) $((Y + 25)) click 1
for i in $(seq 1 40); do grep -q 'handler goes on' trace.log 2>/dev/null && break; sleep 0.25; done
kill -0 $pid 2>/dev/null || { echo "FAIL: the caught exception ended the program"; cat stderr.log; exit 1; }

xdotool mousemove $((X + 180)) $((Y + 25)) click 1
box=$(gui_wait_window '^QX App$') || { echo "FAIL: no message box for the uncaught exception"; exit 1; }
gui_geometry "$box"
sleep 0.5
import -window root shot.png
text=$(gui_count_dark shot.png "${WIDTH}x$((HEIGHT / 2))+$X+$Y")
[ "$text" -gt 150 ] || { echo "FAIL: the message box shows no message ($text dark pixels)"; exit 1; }
xdotool key --window "$box" Return 2>/dev/null
for i in $(seq 1 80); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
if kill -0 $pid 2>/dev/null; then echo "FAIL: the program did not end"; exit 1; fi
wait $pid; status=$?
trap - EXIT
[ $status -eq 1 ] || { echo "FAIL: exit status $status, not 1"; exit 1; }
printf '%s\n' 'An exception of class OutOfBoundsException was not handled.' 'The application must shut down.' \
  'Raised in ExceptionWindow.Uncaught.Action (handler_exceptions.qx:36)' > want.stderr
cmp -s want.stderr stderr.log || { echo "FAIL: stderr:"; cat -A stderr.log; exit 1; }
printf '%s\n' "caught" "handler goes on" "raising" > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log:"; cat trace.log; exit 1; }
echo "PASS: caught in the handler, uncaught ends with its message box"
