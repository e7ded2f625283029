#!/usr/bin/env bash
# desktop.qx: the screens and fonts the program reads agree with xdpyinfo
# and fc-list, the kernel release with uname; a press with Shift held reads
# the pointer where xdotool put it, its button down and Shift both at the event and now; after the
# release and the key-up nothing is held; Escape makes UserCancelled True
# once.
#
# usage: desktop.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program desktop
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null; xdotool keyup shift 2>/dev/null' EXIT
win=$(gui_wait_window '^Desktop$') || { echo "FAIL: the window did not appear"; exit 1; }
sleep 0.5
gui_client_geometry "$win"
px=$((X + 50 + 37)) py=$((Y + 40 + 21))
xdotool mousemove --sync $px $py
xdotool keydown shift
sleep 0.2
xdotool mousedown 1; sleep 0.3; xdotool mouseup 1
xdotool keyup shift
sleep 0.2
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool key --window "$win" Escape; sleep 0.2
xdotool key --window "$win" q
gui_wait_clean_exit "$pid"

# What the server reports: one screen per Xinerama head, else the root.
info=$(xdpyinfo)
dims=$(sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p' <<<"$info" | head -n 1)
depth=$(sed -n 's/^ *depth of root window: *\([0-9]*\) planes.*/\1/p' <<<"$info" | head -n 1)
heads=$(xdpyinfo -ext XINERAMA 2>/dev/null | sed -n 's/^ *head #[0-9]*: \([0-9]*\)x\([0-9]*\) @ \([0-9]*\),\([0-9]*\).*/\3 \4 \1 \2/p')
{
  if [ -n "$heads" ]; then
    echo "screens $(wc -l <<<"$heads")"
    while read -r l t w h; do echo "$l $t $w $h $depth"; done <<<"$heads"
  else
    echo "screens 1"
    echo "0 0 $dims $depth"
  fi
  IFS=. read -r major minor patch _ <<<"$(uname -r | sed 's/[^0-9.].*//')"
  cap() { local v=${1:-0}; [ "$v" -gt 15 ] && v=15; echo "$v"; }
  printf 'sysv %X\n' $(( (major << 8) | ($(cap "$minor") << 4) | $(cap "$patch") ))
  fonts=$(fc-list --format '%{family[0]}\n' | LC_ALL=C sort -u | sed '/^$/d')
  echo "fonts $(wc -l <<<"$fonts")"
  echo "$fonts"
  echo "press at $px $py down True"
  echo "at the event shift True control False alt False"
  echo "now shift True control False command False"
  echo "keys shift True A False B False none False"
  echo "cancelled True then False"
  echo "after down False shift False A False"
} > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs:"; diff want.trace trace.log; exit 1; }
echo "PASS: screens, fonts, pointer, modifier keys and the cancel key as the system reports them"
