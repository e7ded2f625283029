#!/usr/bin/env bash
# nested_tabs.qx driven by real X input: a click on the spot shared by the
# buttons of the inner panel's two pages reaches the button of the page
# shown, and none while the outer panel shows its second page (whose button
# beside the inner panel takes a click then), as keys switch the panels.
#
# usage: nested_tabs.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program nested_tabs
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT

win=$(gui_wait_window '^Nested tabs$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_geometry "$win"
gui_trace_lines 1
n=1
press() {  # a click on a spot (default the inner pages' one), then the next trace line
  xdotool mousemove $((X + ${2:-100})) $((Y + 125)) click 1
  n=$((n + 1)); gui_trace_lines $n || { echo "FAIL: no button took the click ($1)"; cat trace.log; exit 1; }
}
key() { xdotool mousemove $((X + 5)) $((Y + 215)) key "$1"; sleep 0.5; }
press "both first pages"
key i; press "inner second page"
key o
xdotool mousemove $((X + 100)) $((Y + 125)) click 1; sleep 0.5   # the inner pages are hidden: nothing
press "outer second page" 250
key o; press "outer first page again"
key i; press "inner first page again"
xdotool key q
gui_expect_clean_exit $pid || exit 1
trap - EXIT
printf '%s\n' open X Y B Y X > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs:"; diff want.trace trace.log; exit 1; }
echo "PASS: the inner pages follow the inner tabs and hide and show with the outer page"
