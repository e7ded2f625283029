#!/usr/bin/env bash
# file_dialogs.qx driven through its dialogs: the first starts in the folder
# named by QX_DIALOG_FOLDER and a typed name is chosen; a missing name is
# refused and Cancel gives Nil; the save dialog starts where the last file
# was chosen and adds the default extension.
#
# usage: file_dialogs.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
rm -rf "$work" && mkdir -p "$work/samples" && cd "$work" || exit 1
"$qxc" build "$here/file_dialogs.qxp" -o program || { echo "FAIL: qxc build"; exit 1; }
echo data > samples/persist.dat
echo text > samples/notes.txt
QX_DIALOG_FOLDER=$work/samples $launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT

# Waits until trace.log has $1 lines.
wait_trace() {
  local i
  for i in $(seq 1 80); do
    [ -f trace.log ] && [ "$(wc -l < trace.log)" -ge "$1" ] && return 0
    sleep 0.25
  done
  echo "FAIL: trace.log stopped at:"; cat trace.log 2>/dev/null; exit 1
}

# Focuses the dialog titled $1 (its file name field has the focus) and types $2.
type_name() {
  local w
  w=$(gui_wait_window "^$1\$") || { echo "FAIL: no '$1' dialog"; exit 1; }
  sleep 0.5
  xdotool windowfocus --sync "$w" 2>/dev/null
  xdotool type --delay 30 "$2"
  xdotool key Return
}

wait_trace 1
type_name Open persist.dat
wait_trace 2

# The visible windows, one id a line.
visible() { xdotool search --onlyvisible --name '' 2>/dev/null | sort; }

before=$(visible)
type_name Open missing.dat
# The chooser refuses the name with an alert of its own: wait for the new
# window, close it with Return and wait until it has gone.
alert=""
for i in $(seq 1 80); do
  alert=$(comm -13 <(echo "$before") <(visible) | head -n 1)
  [ -n "$alert" ] && break
  sleep 0.25
done
[ -n "$alert" ] || { echo "FAIL: a missing name was not refused"; exit 1; }
sleep 0.3
xdotool key Return
for i in $(seq 1 80); do visible | grep -qx "$alert" || break; sleep 0.25; done
w=$(gui_wait_window '^Open$') || { echo "FAIL: the open dialog went away on a missing file"; exit 1; }
gui_geometry "$w"
xdotool mousemove $((X + WIDTH - 47)) $((Y + HEIGHT - 23)) click 1  # Cancel
wait_trace 3

type_name Save "new game"
wait_trace 4
for i in $(seq 1 80); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
trap - EXIT
printf '%s\n' "types Vsk Savegame|text|Prefs" "open: persist.dat in samples exists yes type Vsk Savegame" \
  "open: cancelled" "save: new game.dat in samples exists no type Vsk Savegame" > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log:"; diff want.trace trace.log; exit 1; }
echo "PASS: chosen, refused and cancelled, saved with the default extension"
