#!/usr/bin/env bash
# A "Prefs" the editor cannot use: a folder, a named pipe or a file the user
# may not read is reported (the editor neither ends nor waits) and the open
# dialog follows, and Prefs is left as it was; a Prefs naming a missing file of 5,000 bytes with line
# breaks gives a message box that fits on the screen with its OK button.
#
# usage: editor_bad_prefs.sh BIN_DIR SOURCE_DIR WORKDIR
set -u
bin=$1 src=$2 work=$3
launcher=$(cat "$bin/../i386-launcher" 2>/dev/null || true)
source "$src/tests/app/editor_lib.sh"
fail() { echo "FAIL ($case): $*"; cat "$work/stderr.log" 2>/dev/null; editor_kill; exit 1; }
read -r SCREEN_W SCREEN_H < <(xdotool getdisplaygeometry)

# Starts the editor on the Prefs that make_prefs leaves in $work, answers
# the message with the key or the click given, cancels the open dialog
# that must follow, and quits.
run_case() {
  local answer=$1 as=${2-} msg before dlg
  editor_start "$work" "$as"
  msg=$(gui_wait_other_window "") || fail "no message about Prefs"
  gui_geometry "$msg"
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$SCREEN_W" ] && [ $((Y + HEIGHT)) -le "$SCREEN_H" ] ||
    fail "the message box ${WIDTH}x$HEIGHT+$X+$Y does not fit the ${SCREEN_W}x$SCREEN_H screen"
  before=$(gui_visible_windows)
  case $answer in
    key) xdotool windowfocus --sync "$msg" 2>/dev/null; keys Return ;;
    ok-button) xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 29)) click 1 ;;
  esac
  dlg=$(gui_wait_other_window "$before") || fail "no open dialog after the message"
  xdotool windowfocus --sync "$dlg" 2>/dev/null; keys Escape
  gui_wait_window "$MAIN_TITLE" > /dev/null || fail "no main window after cancelling"
  editor_quit || fail "quit"
}

# Whoever runs the tests: the unreadable case runs the editor as "nobody"
# when that is root (root reads every file).
[ "$(id -u)" = 0 ] && as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups" || as_user=""

for case in folder named-pipe unreadable long-missing-name; do
  rm -rf "$work" && mkdir -p "$work" || exit 1
  case $case in
    folder) mkdir "$work/Prefs"; touch "$work/Prefs/inside"; run_case key
      [ -f "$work/Prefs/inside" ] || fail "the Prefs folder changed" ;;
    named-pipe) mkfifo "$work/Prefs"; run_case key
      [ -p "$work/Prefs" ] || fail "the named pipe Prefs was replaced" ;;
    unreadable) printf '%s' "$work/persist.dat" > "$work/Prefs"; chmod 000 "$work/Prefs"; chmod 755 "$work"
      run_case key "$as_user"
      [ "$(stat -c %a "$work/Prefs")" = 0 ] || fail "the unreadable Prefs changed" ;;
    long-missing-name) for i in $(seq 1 100); do printf 'a line of a long name %04d .........................\r\n' "$i"; done |
        head -c 5000 > "$work/Prefs"; run_case ok-button ;;
  esac
done
echo "PASS: a folder, a named pipe and an unreadable file as Prefs are reported and left alone; a long message fits on the screen"
