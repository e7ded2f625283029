#!/usr/bin/env bash
# MDI mode: the frame window titled with the MDI caption, 640 x 480, with
# the menu bar and its own class name, owning the document windows; the
# menu's enabling and its command go to the document window activated
# last, by the mouse and by the command key; closing the document windows
# leaves the frame, and closing the frame ends the program.
#
# usage: mdi_mode.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
bin=$(dirname "$qxc")
source "$here/gui_lib.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
cp "$here/mdi_mode.qx" "$here/mdi_mode.qxp" .
"$qxc" build mdi_mode.qxp -o program || { echo "FAIL: qxc build"; exit 1; }
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT
fail() { echo "FAIL: $*"; [ -f trace.log ] && cat trace.log; cat stderr.log; exit 1; }
frame=$(gui_wait_window '^MDI Frame$') || fail "no frame window titled with the MDI caption"
a=$(gui_wait_window '^Document A$') || fail "document A did not appear"
b=$(gui_wait_window '^Document B$') || fail "document B did not appear"
gui_client_geometry "$frame"
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] || fail "the frame's client area is ${WIDTH}x$HEIGHT, not 640x480"
xprop -id "$frame" WM_CLASS | grep -q '"QX_MDIFRAME"' || fail "the frame's class: $(xprop -id "$frame" WM_CLASS)"
xprop -id "$a" WM_CLASS | grep -q '"QXWindow"' || fail "a document window's class: $(xprop -id "$a" WM_CLASS)"
for doc in "$a" "$b"; do
  owner=$(xprop -id "$doc" WM_TRANSIENT_FOR | sed -n 's/.*# //p')
  [ $((owner)) -eq "$frame" ] || fail "document $doc is owned by '$owner', not by the frame $frame"
done
gui_geometry "$frame"; fx=$X fy=$Y
# Document B was shown last: the File menu opened by the mouse asks B.
xdotool windowfocus --sync "$b" 2>/dev/null; sleep 0.5
xdotool mousemove $((fx + 14)) $((fy + 10)) click 1; sleep 0.5
xdotool key Down Return
gui_trace_lines 2 || fail "the menu opened on the frame enabled nothing"
# Document A activated: its command key asks A.
xdotool windowfocus --sync "$a" 2>/dev/null; sleep 0.5
xdotool key ctrl+w
gui_trace_lines 4 || fail "the command key in document A did nothing"
printf '%s\n' "enable from B" "Who: B" "enable from A" "Who: A" > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs:"; diff want.trace trace.log; exit 1; }
# Closing both documents leaves the frame and the program.
$launcher "$bin/close_request" "$a"; $launcher "$bin/close_request" "$b"; sleep 2
kill -0 $pid 2>/dev/null || fail "the program ended with its last document window"
xdotool search --onlyvisible --name '^MDI Frame$' > /dev/null || fail "the frame went with the documents"
$launcher "$bin/close_request" "$frame"
gui_wait_clean_exit $pid
echo "PASS: the MDI frame with its caption, size, class, menu bar and document windows"
