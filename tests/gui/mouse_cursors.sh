#!/usr/bin/env bash
# mouse_cursors.qx under the pointer: each canvas shows its cursor and the
# rest of the window the system's arrow; the application's cursor then wins over
# everything at once, without a move; then the window's over its controls.
# Shapes are compared with the images of the system's cursor font.
#
# usage: mouse_cursors.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
bin=$(dirname "$qxc")
source "$here/gui_lib.sh"
gui_build_program mouse_cursors
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT
win=$(gui_wait_window '^Cursors$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_trace_lines 1 || { echo "FAIL: no Open trace"; exit 1; }
gui_geometry "$win"
shape() { "$bin/pointer_shape" "$@"; }

xdotool mousemove $((X + 150)) $((Y + 150)); sleep 0.3
arrow=$(shape left_ptr) watch=$(shape watch) ibeam=$(shape xterm)
[ "$arrow" != "$watch" ] && [ "$watch" != "$ibeam" ] && [ "$arrow" != "$ibeam" ] ||
  { echo "FAIL: the reference shapes are not distinct: $arrow $watch $ibeam"; exit 1; }

fail=0
check() {  # x y want what
  xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.4
  xdotool mousemove $((X + $1 + 1)) $((Y + $2)); sleep 0.4
  local got; got=$(shape)
  [ "$got" = "$3" ] || { echo "FAIL: $4 (shape $got)"; fail=1; }
}
check 60 50 "$watch" "the watch canvas does not show the watch"
check 200 50 "$ibeam" "the I-beam canvas does not show the I-beam"
check 150 150 "$arrow" "the window outside its canvases does not show the system's arrow"

xdotool click 1; sleep 0.5
[ "$(shape)" = "$arrow" ] || { echo "FAIL: the application's arrow is not shown at once"; fail=1; }
check 60 50 "$arrow" "the application's arrow does not win over the canvas's watch"
check 200 50 "$arrow" "the application's arrow does not win over the canvas's I-beam"
check 150 150 "$arrow" "the application's arrow is not shown over the window"
xdotool click 1; sleep 0.5
[ "$(shape)" = "$ibeam" ] || { echo "FAIL: the window's I-beam is not shown at once"; fail=1; }
check 60 50 "$ibeam" "the window's I-beam does not win over the canvas's watch"
xdotool mousemove $((X + 150)) $((Y + 150)); sleep 0.3
xdotool click 1
gui_wait_clean_exit $pid
printf 'open False True\napplication arrow\nwindow i-beam\n' > want.trace
cmp -s want.trace trace.log || { echo "FAIL: the trace differs:"; diff want.trace trace.log; fail=1; }
[ $fail = 0 ] && echo "PASS: canvases, the window and the application show their cursors"
exit $fail
