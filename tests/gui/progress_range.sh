#!/usr/bin/env bash
# progress_range.qx on screen: a bar whose Maximum is past 65,535 fills the
# same share of its length as one of the same fraction with a small
# Maximum, and a quarter of 200,000 fills about a quarter.
#
# usage: progress_range.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program progress_range
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT
win=$(gui_wait_window '^Progress range$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_geometry "$win"
gui_trace_lines 1
sleep 0.5
import -window root shot.png
filled() { gui_count shot.png "200x18+$((X + 10))+$((Y + $1))" 'rgb(0,0,128)'; }
big=$(filled 10) small=$(filled 40) quarter=$(filled 70)
[ "$small" -gt 1000 ] || { echo "FAIL: the small bar shows no fill ($small pixels)"; exit 1; }
diff=$((big - small)); diff=${diff#-}
[ $((diff * 50)) -le "$small" ] || { echo "FAIL: 70,000 of 100,000 fills $big pixels, 70 of 100 fills $small"; exit 1; }
[ $((quarter * 70)) -ge $((small * 23)) ] && [ $((quarter * 70)) -le $((small * 27)) ] ||
  { echo "FAIL: a quarter fills $quarter pixels against $small for 70%"; exit 1; }
xdotool mousemove $((X + 120)) $((Y + 100)) key q
gui_expect_clean_exit $pid || exit 1
trap - EXIT
[ "$(cat trace.log)" = "Quarter 50000 of 200000" ] || { echo "FAIL: trace.log:"; cat trace.log; exit 1; }
echo "PASS: progress bars fill by the full range of Maximum"
