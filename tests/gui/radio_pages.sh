#!/usr/bin/env bash
# radio_pages.qx driven by real X input: clicks on the radio buttons of an
# outer tab page, of an inner tab page with the same TabPanelIndex, and of a
# group box on that inner page check one button in each of three groups,
# never unchecking a button of another group.
#
# usage: radio_pages.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program radio_pages
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT

win=$(gui_wait_window '^Radio pages$') || { echo "FAIL: the window did not appear"; exit 1; }
gui_geometry "$win"
gui_trace_lines 1
n=1
click() {  # a click on the button at window point (x, y), then its trace line
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
  n=$((n + 1)); gui_trace_lines $n || { echo "FAIL: no Action for $1"; cat trace.log; exit 1; }
}
click O1 40 61
click I1 180 91
click G1 190 191
click O2 40 91
click I2 180 121
click G2 190 226
click O1 40 61
xdotool key q
gui_expect_clean_exit $pid || exit 1
trap - EXIT
cat > want.trace <<'END'
open
O1: O1
I1: O1 I1
G1: O1 I1 G1
O2: O2 I1 G1
I2: O2 I2 G1
G2: O2 I2 G2
O1: O1 I2 G2
END
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs:"; diff want.trace trace.log; exit 1; }
echo "PASS: the outer page, the inner page and the group box on it are three radio groups"
