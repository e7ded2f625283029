#!/usr/bin/env bash
# The compiled editor driven as a user would: for each generated savegame
# ("Prefs" names it, so the editor opens it at start), choose a save point,
# change values with mouse and keyboard, save, and compare the whole file
# with the bytes expected (only the written fields differ).
#
# usage: editor_saves.sh BIN_DIR SOURCE_DIR WORKDIR
set -u
bin=$1 src=$2 work=$3
launcher=$(cat "$bin/../i386-launcher" 2>/dev/null || true)
source "$src/tests/app/editor_lib.sh"
editor_require_runtime
rm -rf "$work" && mkdir -p "$work" || exit 1

# Makes folder $work/$1 holding the case's files and a "Prefs" naming it;
# starts the editor there.
begin() {
  dir="$work/$1" file="$work/$1/$1.dat"
  python3 "$src/tests/gui/vsk_cases.py" "$src" "$1" "$dir" || { echo "FAIL: case $1"; exit 1; }
  printf '%s' "$file" > "$dir/Prefs"
  editor_start "$dir"
  gui_wait_window "$MAIN_TITLE" > /dev/null || { echo "FAIL ($1): no main window"; cat "$dir/stderr.log"; exit 1; }
  sleep 1
}
end() { editor_quit || { cat "$dir/stderr.log"; exit 1; }; }
check() { same_bytes "$file" "$dir/$1" "$2" || { editor_kill; exit 1; }; }
# Saves and expects the refusal message, which Return dismisses.
save_refused() {
  local before msg
  before=$(gui_visible_windows)
  editor_save
  msg=$(gui_wait_other_window "$before") || { echo "FAIL ($1): no message refusing the save"; editor_kill; exit 1; }
  xdotool windowfocus --sync "$msg" 2>/dev/null; keys Return
}

# Saving at once writes back what was read, byte for byte (PC ammoc7 kept in
# two bytes, an invisibility word of 1, an unknown weapon code).
for kind in mac pc; do
  begin unchanged_$kind
  editor_choose 2 2
  editor_save
  check unchanged_$kind.expected "unchanged save ($kind)"
  end
done

# PC: 300 typed into a one-byte counter is 255; 65536 into a word is 65535;
# "Nothing" is eight 0 bytes; level 2 moves every field by one more byte.
begin pc_edits
editor_choose 2 1
editor_type_counter ammoc 300
editor_type_counter ammoc3 65536
editor_choose_weapon 11
editor_save
check pc_edits.expected "PC edits"
end

# Cheats on a cheat byte of 2 writes 6, off again 2; w11_ba1 stays in 8 bytes.
begin cheats_on
editor_choose 1 1
main_click "$CHEATS_LABEL"
editor_choose_weapon 10
editor_save
check cheats_on.expected "cheats on"
main_click "$CHEATS_LABEL"
editor_save
check cheats_on.expected2 "cheats off again"
end

# A save point past position 10,000,000 is written exactly where it lies.
begin large
editor_choose 2 2
editor_type_counter ammoc5 8
editor_save
check large.expected "file over 10 MB"
end

# A truncated file and a file without save points: the save is refused and
# nothing is written.
begin truncated
editor_choose 1 2
save_refused truncated
check truncated.expected "truncated file"
end
begin no_markers
save_refused no_markers
check no_markers.expected "file without save points"
end
echo "PASS: unchanged saves are byte-identical on PC and Mac; edits, clamps, cheats, Nothing, level correction, a 10 MB file; truncated and empty files refused"
