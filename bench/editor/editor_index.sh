#!/usr/bin/env bash
# The savegame editor's benchmark: start-up time to the first painted window
# (with the small sample), and indexing a savegame of 65,535 markers (about
# 20 MB) up to the first save point shown, against a C++ program doing the
# same search and list building in the same run. Times are wall clock,
# measured from outside by polling screenshots (about 0.1 s resolution).
#
# usage: editor_index [BIN_DIR]   (installed as build/bin/bench/editor_index)
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$(cd "$here/.." && pwd)}
root=$(cd "$bin/../.." && pwd)
source "$root/scripts/lib/display.sh"
source "$root/tests/gui/gui_lib.sh"
launcher=$(cat "$bin/../i386-launcher" 2>/dev/null || true)
qx_ensure_display || exit 1
trap qx_stop_display EXIT
work=$(mktemp -d)
trap 'qx_stop_display; rm -rf "$work"' EXIT

missing=$(comm -12 \
  <(grep -owE '[A-Za-z_][A-Za-z0-9_]*' "$bin/vsk-editor.s" 2>/dev/null | LC_ALL=C sort -u) \
  <("$bin/qxc" entry-points | awk '$2 == "stub" {print $1}' | LC_ALL=C sort -u))
if [ -n "$missing" ]; then
  echo "editor_index: skipped, the runtime does not implement yet:" $missing
  exit 0
fi

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'; }

# Starts the editor on savegame $1 and prints the seconds until the window is
# shown with text in the first row of the save-point list.
time_editor() {
  printf '%s' "$1" > "$work/Prefs"
  local t0 win shot="$work/shot.png" t
  t0=$(now)
  cp "$bin/vsk-editor" "$work/vsk-editor"
  (cd "$work" && exec $launcher ./vsk-editor > /dev/null 2>&1) & local pid=$!
  while :; do
    win=$(xdotool search --onlyvisible --name '^Vsk Saved Game Editor$' 2>/dev/null | head -n 1)
    if [ -n "$win" ]; then
      gui_client_geometry "$win"
      import -window root "$shot" 2>/dev/null
      [ "$(gui_count_dark "$shot" "100x14+$((X + 144))+$((Y + 94))")" -gt 20 ] && break
    fi
    kill -0 $pid 2>/dev/null || { echo "editor ended" >&2; return 1; }
    t=$(elapsed "$t0"); [ "${t%.*}" -ge 300 ] && { kill $pid; return 1; }
    sleep 0.05
  done
  t=$(elapsed "$t0")
  $launcher "$bin/close_request" "$win"; wait $pid 2>/dev/null
  echo "$t"
}

python3 "$root/app/tools/savegame.py" bench 65535 "$work/big.dat"
python3 "$root/app/tools/savegame.py" sample "$work/persist.dat"
start=$(time_editor "$work/persist.dat") || exit 1
editor=$(time_editor "$work/big.dat") || exit 1
read -r base count levels _ < <($launcher "$bin/editor_index_baseline" "$work/big.dat")
printf 'start-up to the first painted window (sample): %.2f s\n' "$start"
printf 'indexing %d markers (%d bytes) to the first save point shown: editor %.2f s, C++ %.3f s, ratio %.1f\n' \
  "$count" "$(stat -c %s "$work/big.dat")" "$editor" "$base" "$(awk -v a="$editor" -v b="$base" 'BEGIN { print a / b }')"
# The editor's time includes its start-up; without it, the indexing alone.
printf 'indexing alone (the editor less its start-up with the sample): %.2f s, ratio %.1f\n' \
  "$(awk -v a="$editor" -v s="$start" 'BEGIN { print a - s }')" \
  "$(awk -v a="$editor" -v s="$start" -v b="$base" 'BEGIN { print (a - s) / b }')"
