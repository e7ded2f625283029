#!/usr/bin/env bash
# window_hints.qx: the close box's absence and the owner as the system sees
# them (window properties), and a close request that changes nothing.
#
# usage: window_hints.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
bin=$(dirname "$qxc")
source "$here/gui_lib.sh"
gui_build_program window_hints
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT
main=$(gui_wait_window '^Hints$') || { echo "FAIL: the window did not appear"; exit 1; }
other=$(gui_wait_window '^Owned$') || { echo "FAIL: the second window did not appear"; exit 1; }
sleep 0.3
owner=$(xprop -id "$other" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
[ -n "$owner" ] && [ $((owner)) -eq "$main" ] || { echo "FAIL: the owned window's transient-for is '$owner', not $main"; exit 1; }
hints=$(xprop -id "$main" _MOTIF_WM_HINTS)
case $hints in
  *"= 0x1, 0x21,"*) ;;
  *) echo "FAIL: no hints that take the close away: $hints"; exit 1 ;;
esac
$launcher "$bin/close_request" "$main"; sleep 1
kill -0 $pid 2>/dev/null || { echo "FAIL: a close request ended the program"; exit 1; }
xdotool windowfocus --sync "$main" 2>/dev/null; xdotool key --window "$main" q
gui_wait_clean_exit "$pid"
printf '%s\n' "Open" "Close" > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs:"; diff want.trace trace.log; exit 1; }
echo "PASS: no close box, close requests ignored, the owner kept as transient-for"
