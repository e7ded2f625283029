#!/usr/bin/env bash
# Takes the screenshot of the editor's main window shown in the README:
# starts build/bin/vsk-editor on a copy of the sample (on a private Xvfb
# when no display answers), chooses level 2, save point 3 and writes
# docs/editor-window.png.
#
# usage: app/tools/screenshot.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
bin=$build/bin src=$root
launcher=$(cat "$build/i386-launcher" 2>/dev/null || true)
source "$root/scripts/lib/display.sh"
source "$root/tests/app/editor_lib.sh"
qx_ensure_display
work=$(mktemp -d /tmp/Vsk.XXXX)
trap 'editor_kill; qx_stop_display; rm -rf "$work"' EXIT
cp "$root/app/samples/persist.dat" "$work/persist.dat"
printf '%s' "$work/persist.dat" > "$work/Prefs"
editor_start "$work"
win=$(gui_wait_window "$MAIN_TITLE")
sleep 2
editor_choose 2 3
main_click "200 380"    # the backdrop: no list keeps the focus frame
sleep 1
import -window "$win" "$root/docs/editor-window.png"
echo "wrote docs/editor-window.png"
