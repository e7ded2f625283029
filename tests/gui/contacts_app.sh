#!/usr/bin/env bash
# The contacts manager (examples/contacts) driven as a person would: add two
# contacts through the form, search as you type, select one in the list
# and save a changed phone number, refuse and then accept the question
# before deleting the other, close the window, start the program again and
# find the data there (also through the sqlite3 shell).
#
# usage: contacts_app.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
bin=$(dirname "$qxc")
source "$here/gui_lib.sh"
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
"$qxc" build "$here/../../examples/contacts/contacts.qxp" -o program || { echo "FAIL: qxc build"; exit 1; }

start() {
  $launcher ./program > stdout.log 2> stderr.log & pid=$!
  trap 'kill $pid 2>/dev/null' EXIT
  win=$(gui_wait_window '^Contacts$') || { echo "FAIL: the window did not appear"; exit 1; }
  gui_geometry "$win"
}
lines=0
# Waits up to 30 s for the next n trace lines (each step commits to the
# file, which a loaded machine's disk may make slow).
expect() {
  lines=$((lines + $1))
  gui_trace_lines $lines || gui_trace_lines $lines || gui_trace_lines $lines ||
    { echo "FAIL: $2 (trace so far:)"; cat trace.log; exit 1; }
}
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.3; }
# Replaces the text of the field whose inside is at x, y.
retype() {
  click "$1" "$2"
  xdotool key End; xdotool key --repeat 20 BackSpace; xdotool type --delay 30 "$3"; sleep 0.3
}
name=(400 54) phone=(400 89) add=(315 174) save=(395 174) delete=(475 174) search=(200 22)

start
expect 1 "the list was not filled at start"
retype "${name[@]}" "Ann"; retype "${phone[@]}" "555-0100"; click "${add[@]}"
expect 2 "Add did nothing"
retype "${name[@]}" "Bob"; retype "${phone[@]}" "555-0199"; click "${add[@]}"
expect 2 "the second Add did nothing"
click "${search[@]}"; xdotool type --delay 150 "bo"
expect 2 "typing in the search field did not search"
xdotool key --delay 150 BackSpace BackSpace
expect 2 "clearing the search field did not search"
click 60 51                       # the first row of the list: Ann
expect 1 "a click on the list selected nothing"
xdotool key Down                  # the second row: Bob
expect 1 "the Down key selected nothing"
retype "${phone[@]}" "555-0000"; click "${save[@]}"
expect 2 "Save did nothing"
click 60 51
expect 1 "the click on Ann selected nothing"
click "${delete[@]}"
ask=$(gui_wait_window '^Confirm$') || { echo "FAIL: Delete asked nothing"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$ask" | sed 's/^/ASK_/')"
xdotool mousemove $((ASK_X + 200)) $((ASK_Y + 79)) click 1      # No
expect 1 "No did not keep the contact"
click "${delete[@]}"
ask=$(gui_wait_window '^Confirm$') || { echo "FAIL: the second Delete asked nothing"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$ask" | sed 's/^/ASK_/')"
xdotool mousemove $((ASK_X + 100)) $((ASK_Y + 79)) click 1      # Yes
expect 2 "Yes did not delete the contact"
$launcher "$bin/close_request" "$win"
gui_wait_clean_exit $pid
printf '%s\n' "shown 0:" "Added Ann" "shown 1: Ann" "Added Bob" "shown 2: Ann Bob" \
  "shown 1: Bob" "shown 1: Bob" "shown 1: Bob" "shown 2: Ann Bob" "selected Ann" "selected Bob" \
  "Saved Bob" "shown 2: Ann Bob" "selected Ann" "Kept Ann" "Deleted Ann" "shown 1: Bob" |
  cmp -s - trace.log || { echo "FAIL: trace.log of the first run:"; cat trace.log; exit 1; }

# The program starts afresh (a new trace.log) and finds what was committed.
lines=0
start
expect 1 "the second start did not fill the list"
$launcher "$bin/close_request" "$win"
gui_wait_clean_exit $pid
[ "$(cat trace.log)" = "shown 1: Bob" ] || { echo "FAIL: the second run shows:"; cat trace.log; exit 1; }
[ "$(sqlite3 contacts.db 'SELECT name, phone FROM contact')" = "Bob|555-0000" ] ||
  { echo "FAIL: the file holds $(sqlite3 contacts.db 'SELECT * FROM contact')"; exit 1; }
echo "PASS: added, searched, edited and deleted contacts kept in contacts.db across runs"
