#!/usr/bin/env bash
# The editor's start: the first launch without "Prefs" welcomes the user and
# leads to the open dialog, and remembers the chosen file; the next launch
# opens it without asking; a "Prefs" naming a missing file says so and offers
# the open dialog, which may be cancelled. The sample is never changed.
#
# usage: editor_start.sh BIN_DIR SOURCE_DIR WORKDIR
set -u
bin=$1 src=$2 work=$3
launcher=$(cat "$bin/../i386-launcher" 2>/dev/null || true)
source "$src/tests/app/editor_lib.sh"
editor_require_runtime
rm -rf "$work" && mkdir -p "$work" || exit 1
cp "$src/app/samples/persist.dat" "$work/persist.dat"
fail() { echo "FAIL: $*"; cat "$work/stderr.log"; editor_kill; exit 1; }

# First launch: the welcome dialog, then the open dialog.
editor_start "$work"
welcome=$(gui_wait_window '^Welcome!$') || fail "no welcome dialog on the first launch"
[ -f "$work/Prefs" ] && [ ! -s "$work/Prefs" ] || fail "the first launch did not create an empty Prefs"
gui_geometry "$welcome"
before=$(gui_visible_windows)
xdotool mousemove $((X + 327)) $((Y + 166)) click 1     # Continue...
dlg=$(gui_wait_other_window "$before") || fail "Continue did not show the open dialog"
open_dialog_choose "$dlg" "$work/persist.dat"
# The editor indexes the file, then writes Prefs: wait for it (slow under qemu).
for i in $(seq 1 120); do [ "$(cat "$work/Prefs")" = "$work/persist.dat" ] && break; sleep 0.25; done
[ "$(cat "$work/Prefs")" = "$work/persist.dat" ] || fail "Prefs holds '$(cat "$work/Prefs")', not the chosen path"
xdotool search --onlyvisible --name '^Welcome!$' > /dev/null 2>&1 && fail "the welcome dialog stayed open"
editor_quit || fail "quit"

# Second launch: no dialog, the file is opened from Prefs.
editor_start "$work"
gui_wait_window "$MAIN_TITLE" > /dev/null || fail "no main window on the second launch"
sleep 2
others=$(for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
  xdotool getwindowname "$id" | grep -vE "$MAIN_TITLE"; done)
[ -z "$others" ] || fail "the second launch showed: $others"
editor_quit || fail "quit"

# Prefs naming a missing file: the message, then the open dialog, cancelled.
printf '%s' "$work/gone/persist.dat" > "$work/Prefs"
editor_start "$work"
msg=$(gui_wait_other_window "") || fail "no message for the missing file"
before=$(gui_visible_windows)
xdotool windowfocus --sync "$msg" 2>/dev/null; keys Return
dlg=$(gui_wait_other_window "$before") || fail "no open dialog after the message"
xdotool windowfocus --sync "$dlg" 2>/dev/null; keys Escape
gui_wait_window "$MAIN_TITLE" > /dev/null || fail "no main window after cancelling"
editor_quit || fail "quit"
cmp -s "$work/persist.dat" "$src/app/samples/persist.dat" || fail "the sample changed"
echo "PASS: welcome and open dialog on the first launch, Prefs remembered and used, a missing file reported and the dialog cancelled"
