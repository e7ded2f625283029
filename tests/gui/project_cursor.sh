#!/usr/bin/env bash
# A project's cursor: qxc turns a 16 x 16 PNG into the image's cursor
# resource, and the pointer over the canvas that uses it shows exactly its
# pixels and hot spot. A cursor resource cut short is reported and leaves
# the pointer to the system; pictures that cannot be cursors are refused
# by qxc build with a message.
#
# usage: project_cursor.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
bin=$(dirname "$qxc")
source "$here/gui_lib.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

# Rows 0-7: black on the left half; rows 8-15: white on the left half; the
# right half is clear. The hot spot is at column 3, row 5.
convert -size 16x16 xc:none -fill black -draw 'rectangle 0,0 7,7' -fill white -draw 'rectangle 0,8 7,15' \
  PNG32:target.png || fail "convert"
want_pixels=$( (for r in $(seq 8); do echo '########........'; done; for r in $(seq 8); do echo 'oooooooo........'; done))
printf 'Source = %s\nPicture = target.png\nCursor = target.png; Target; 3; 5\n' "$here/project_cursor.qx" > program.qxp
"$qxc" build program.qxp -o program || fail "qxc build"

$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT
win=$(gui_wait_window '^Project cursor$') || fail "the window did not appear"
gui_trace_lines 1 || fail "no Open trace"
[ "$(cat trace.log)" = "Target is project item 2, a cursor True" ] || fail "trace: $(cat trace.log)"
gui_geometry "$win"
xdotool mousemove $((X + 60)) $((Y + 60)); sleep 0.4
xdotool mousemove $((X + 61)) $((Y + 60)); sleep 0.4
shown=$("$bin/pointer_shape" --pixels)
[ "$(echo "$shown" | head -1)" = "16x16+3+5 -" ] || fail "the cursor over the canvas is $(echo "$shown" | head -1)"
[ "$(echo "$shown" | tail -n +2)" = "$want_pixels" ] || { echo "$shown"; fail "the cursor's pixels differ"; }
xdotool mousemove $((X + 200)) $((Y + 150)); sleep 0.4
xdotool mousemove $((X + 201)) $((Y + 150)); sleep 0.4
[ "$("$bin/pointer_shape")" != "16x16+3+5 -" ] || fail "the project's cursor is still shown outside the canvas"
xdotool click 1
gui_wait_clean_exit $pid

# The development files of the same project, with the resource table cut
# inside the cursor: the program says so and goes on with the system's
# pointer.
"$qxc" build program.qxp --dev cut || fail "qxc build --dev"
size=$(wc -c < cut/data3.dat)
truncate -s $((size - 10)) cut/data3.dat
cd cut || fail "no development files"
$launcher "$bin/qxrt" > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT
cd ..
gui_wait_window '^Project cursor$' > /dev/null || { cat cut/stderr.log; fail "the window did not appear (cut resource)"; }
kill $pid; wait $pid 2>/dev/null
trap - EXIT
grep -q "the mouse cursor of resource 1 is missing or shorter than 68 bytes" cut/stderr.log ||
  { cat cut/stderr.log; fail "no message for a cursor resource cut short"; }
[ "$(cat cut/trace.log)" = "Target is project item 2, a cursor True" ] || fail "cut: trace $(cat cut/trace.log)"

# Pictures that cannot be cursors.
convert -size 20x16 xc:black PNG32:wide.png
printf 'not a picture' > notes.txt
while IFS='|' read -r line message; do
  printf 'Source = %s\nCursor = %s\n' "$here/project_cursor.qx" "$line" > bad.qxp
  "$qxc" build bad.qxp -o bad 2> bad.log && fail "a project with 'Cursor = $line' was built"
  grep -qF "$message" bad.log || { cat bad.log; fail "no clear message for 'Cursor = $line'"; }
done << 'CASES'
wide.png; Target|cursor 'wide.png': a cursor is 16 x 16 pixels, not 20 x 16
notes.txt; Target|cursor 'notes.txt': not a PNG file
target.png; Target; 16; 0|cursor 'target.png': the hot spot lies outside the 16 x 16 cursor
missing.png; Target|cannot read 'missing.png'
CASES
echo "PASS: a project's cursor shows its pixels and hot spot; bad cursors are reported"
