#!/bin/sh
# Starts the installed Vsk savegame editor. The editor keeps its "Prefs"
# beside its executable, so every user runs a copy of it in a folder of
# their own, refreshed when the installed editor changes; the first start
# puts the sample savegame there too. The installed folder below is
# filled in on installation.
set -e
home="${XDG_DATA_HOME:-$HOME/.local/share}/vsk-editor"
mkdir -p "$home"
cmp -s "@LIBDIR@/vsk-editor" "$home/vsk-editor" || cp "@LIBDIR@/vsk-editor" "$home/vsk-editor"
[ -e "$home/persist.dat" ] || cp "@LIBDIR@/persist.dat" "$home/persist.dat"
cd "$home"
exec ./vsk-editor "$@"
