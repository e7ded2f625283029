# Helpers of the editor's GUI tests: starting build/bin/vsk-editor in a
# folder, finding its windows, and driving its controls where Window1.qx
# places them (window coordinates).
#
# The caller sets: bin (build/bin), src (source tree), launcher.

source "$src/tests/gui/gui_lib.sh"

MAIN_TITLE='^Vsk Saved Game Editor$'

# Control positions: centre of a control, or of the first row of a list.
OPEN_BUTTON="57 25"
SAVE_BUTTON="451 375"
LEVELS_ROW0="70 100"
POINTS_ROW0="200 100"
WEAPON_POPUP="390 104"
CHEATS_LABEL="346 222"
INVIS_LABEL="346 248"
MAX_ALL="453 235"
declare -A COUNTER=([ammoc]="111 292" [ammoc2]="279 292" [ammoc3]="447 292"
                    [ammoc4]="111 326" [ammoc5]="279 326" [ammoc7]="447 326")

# Fails when the editor calls an entry point the runtime has only as a stub:
# such a call would raise in the middle of a user's work.
editor_require_runtime() {
  local missing
  missing=$(comm -12 \
    <(grep -owE '[A-Za-z_][A-Za-z0-9_]*' "$bin/vsk-editor.s" 2>/dev/null | LC_ALL=C sort -u) \
    <("$bin/qxc" entry-points | awk '$2 == "stub" {print $1}' | LC_ALL=C sort -u))
  if [ -n "$missing" ]; then
    echo "FAIL: the editor calls entry points the runtime does not implement:" $missing
    exit 1
  fi
}

# Starts a copy of the editor in folder $1 (its "Prefs" lies beside the
# executable), through the command words in $2 when given (another user's
# rights, say); sets EDITOR_PID.
editor_start() {
  cp "$bin/vsk-editor" "$1/vsk-editor" || return 1
  (cd "$1" && exec ${2-} $launcher ./vsk-editor > stdout.log 2> stderr.log) &
  EDITOR_PID=$!
}

# Ends the editor through its close box and checks that it ended with 0.
editor_quit() {
  local win
  win=$(gui_wait_window "$MAIN_TITLE") || { echo "FAIL: no main window to close"; return 1; }
  $launcher "$bin/close_request" "$win"
  for i in $(seq 1 80); do kill -0 "$EDITOR_PID" 2>/dev/null || break; sleep 0.25; done
  if kill -0 "$EDITOR_PID" 2>/dev/null; then
    echo "FAIL: the editor did not end after its close box"; kill "$EDITOR_PID"; return 1
  fi
  wait "$EDITOR_PID" || { echo "FAIL: the editor ended with status $?"; return 1; }
}

editor_kill() { kill "$EDITOR_PID" 2>/dev/null; wait "$EDITOR_PID" 2>/dev/null; }

# Waits for a window that is neither the main window nor one of the ids in
# $1 (space-separated); prints its id.
gui_wait_other_window() {
  local known=" $1 " i id
  for i in $(seq 1 80); do
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
      case "$known" in *" $id "*) continue ;; esac
      xdotool getwindowname "$id" 2>/dev/null | grep -qE "$MAIN_TITLE" && continue
      echo "$id"; return 0
    done
    sleep 0.25
  done
  return 1
}

gui_visible_windows() { xdotool search --onlyvisible --name '.' 2>/dev/null | tr '\n' ' '; }

# Clicks at client coordinates "x y" of the main window (below its menu bar).
main_click() {
  local win
  win=$(gui_wait_window "$MAIN_TITLE") || return 1
  gui_client_geometry "$win"
  set -- $1
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
  sleep 0.3
}

keys() { xdotool key --delay 60 "$@" 2>/dev/null; sleep 0.3; }

# Chooses file $2 in the open dialog $1 that is showing, as a user types a
# name: the dialog must show the file's folder (the editor's folder, or the
# last one chosen). Its name field completes what is typed and changes
# folder at each "/", so a whole path typed key by key would be mangled.
open_dialog_choose() {
  local dlg=$1 name
  name=$(basename "$2")
  xdotool windowfocus --sync "$dlg" 2>/dev/null
  keys ctrl+a
  xdotool type --delay 60 "$name"; sleep 0.3
  keys Return
}

# Opens $1 through the Open... button.
editor_open() {
  local before dlg
  before=$(gui_visible_windows)
  main_click "$OPEN_BUTTON"
  dlg=$(gui_wait_other_window "$before") || { echo "FAIL: no open dialog"; return 1; }
  open_dialog_choose "$dlg" "$1"
  sleep 1
}

# Chooses level $1, save point $2 (both from 1) with the keyboard.
editor_choose() {
  main_click "$LEVELS_ROW0"
  local i
  for ((i = 1; i < $1; i++)); do keys Down; done
  main_click "$POINTS_ROW0"
  for ((i = 1; i < $2; i++)); do keys Down; done
  sleep 0.5
}

# Replaces the text of counter $1 by $2.
editor_type_counter() {
  main_click "${COUNTER[$1]}"
  keys ctrl+a BackSpace
  xdotool type --delay 40 "$2"; sleep 0.3
}

editor_save() { main_click "$SAVE_BUTTON"; sleep 0.5; }

# Chooses item $1 (from 1) of the weapon popup with the keyboard: the list
# opens on the current item; Up stops at the first.
editor_choose_weapon() {
  main_click "$WEAPON_POPUP"
  local i
  for ((i = 1; i < 12; i++)); do xdotool key Up; done
  sleep 0.3
  for ((i = 1; i < $1; i++)); do keys Down; done
  keys Return
}

# Compares file $1 with $2 and reports the differing bytes.
same_bytes() {
  cmp -s "$1" "$2" && return 0
  echo "FAIL: $3: $1 differs from $2 (offset, got, want in octal):"
  cmp -l "$1" "$2" | head -n 12
  return 1
}
