#!/usr/bin/env bash
# A savegame with more save points than the editor lists (65,536 when Prefs
# opens it at start): the editor says that the file holds more than it
# lists, instead of leaving the rest out without a word; the file is never
# changed.
#
# usage: editor_point_cap.sh BIN_DIR SOURCE_DIR WORKDIR
set -u
bin=$1 src=$2 work=$3
launcher=$(cat "$bin/../i386-launcher" 2>/dev/null || true)
source "$src/tests/app/editor_lib.sh"
fail() { echo "FAIL: $*"; cat "$work/stderr.log" 2>/dev/null; editor_kill; exit 1; }
rm -rf "$work" && mkdir -p "$work" || exit 1
python3 "$src/app/tools/savegame.py" bench 65540 "$work/many.dat" || fail "no savegame"
cp "$work/many.dat" "$work/many.orig"
printf '%s' "$work/many.dat" > "$work/Prefs"
editor_start "$work"
# The editor indexes the file before its window appears; 65,536 save points
# take a while under emulation.
SECONDS=0
for i in $(seq 1 2000); do
  msg=$(for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    xdotool getwindowname "$id" 2>/dev/null | grep -qE "$MAIN_TITLE" || echo "$id"; done | head -n 1)
  [ -n "$msg" ] && break
  kill -0 "$EDITOR_PID" 2>/dev/null || fail "the editor ended while indexing"
  sleep 0.25
done
[ -n "$msg" ] || fail "no message about the save points left out"
echo "indexed in about $SECONDS s"
sleep 0.5
gui_geometry "$msg"
import -window root "$work/message.png"
lines=$(gui_dark_rows "$work/message.png" "${WIDTH}x$((HEIGHT - 50))+$X+$Y" | wc -l)
[ "$lines" -eq 2 ] || fail "the message shows $lines lines of text, not its 2"
xdotool windowfocus --sync "$msg" 2>/dev/null; keys Return
editor_quit || fail "quit"
cmp -s "$work/many.dat" "$work/many.orig" || fail "the savegame changed"
echo "PASS: a savegame with more save points than listed is reported"
