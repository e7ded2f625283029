#!/usr/bin/env bash
# The clipboard between programs: a compiled writer serves text and named
# data that a compiled reader and xclip read back; its edit field pastes
# that text and copies its own, and pastes xclip's text before what is typed
# after it; text (also text large enough to come in parts) and a PNG
# picture that xclip puts there reach the reader.
#
# The clipboard belongs to the whole display: any other program on it (a
# test of another run sharing the display, a desktop's clipboard manager)
# may take it in the middle, and xclip then stops serving. The test runs on
# an X server of its own.
#
# usage: clipboard_share.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
source "$(dirname "$2")/scripts/lib/display.sh"
command -v xclip > /dev/null || { echo "FAIL: xclip is missing (scripts/setup installs it)"; exit 1; }
unset DISPLAY
qx_ensure_display || { echo "FAIL: no X server of the test's own could start"; exit 1; }
pid="" xpid=""
trap 'kill $pid $xpid 2>/dev/null; qx_stop_display' EXIT
gui_build_program clipboard_share
"$qxc" build "$here/clipboard_reader.qx" -o reader || { echo "FAIL: qxc build reader"; exit 1; }
$launcher ./program > stdout.log 2> stderr.log & pid=$!
gui_wait_window '^Clipboard writer$' > /dev/null || { echo "FAIL: the writer did not appear"; exit 1; }
gui_trace_lines 1 || { echo "FAIL: the writer wrote nothing"; exit 1; }

# Runs the reader in a folder of its own and compares its one trace line.
read_back() {
  local what=$1 want=$2
  rm -rf reader-run && mkdir reader-run
  (cd reader-run && timeout 60 $launcher ../reader > stdout.log 2> stderr.log) ||
    { echo "FAIL: the reader failed ($what)"; cat reader-run/stderr.log; exit 1; }
  [ "$(cat reader-run/trace.log)" = "$want" ] ||
    { echo "FAIL: $what: the reader traced '$(head -c 200 reader-run/trace.log)', not '$want'"; exit 1; }
}

read_back "the writer's clipboard" "11 shared text|named data|True True False False|nil"
[ "$(timeout 10 xclip -selection clipboard -o)" = "shared text" ] ||
  { echo "FAIL: xclip did not read the writer's text"; exit 1; }
[ "$(timeout 10 xclip -selection clipboard -o -t application/x-qx-QXdt)" = "named data" ] ||
  { echo "FAIL: xclip did not read the writer's named data"; exit 1; }
timeout 10 xclip -selection clipboard -o -t TARGETS | grep -qx UTF8_STRING ||
  { echo "FAIL: the writer does not offer UTF8_STRING"; exit 1; }

# The writer's edit field pastes what its program put there, and what it
# copies itself comes back to its program and to other programs.
gui_geometry "$(gui_wait_window '^Clipboard writer$')"
xdotool mousemove --sync $((X + 100)) $((Y + 22)) click 1
xdotool key ctrl+v; xdotool type " more"; xdotool key ctrl+a ctrl+c
xdotool mousemove --sync $((X + 50)) $((Y + 57)) click 1
gui_trace_lines 2 || { echo "FAIL: Show traced nothing"; exit 1; }
[ "$(sed -n 2p trace.log)" = "field [shared text more] clipboard [shared text more]" ] ||
  { echo "FAIL: the edit field's paste and copy: $(sed -n 2p trace.log)"; exit 1; }
[ "$(timeout 10 xclip -selection clipboard -o)" = "shared text more" ] ||
  { echo "FAIL: xclip did not read the text copied in the edit field"; exit 1; }

# xclip -quiet serves in the foreground until another owner takes over.
# It is ready once the clipboard gives back the very file it serves: asking
# only whether the target is offered could be answered by the owner before
# it (the writer offers UTF8_STRING too), and the test would go on while
# the clipboard still changes hands.
serve() {  # target file [xclip-arguments...]
  local target=$1 file=$2 i; shift 2
  [ -n "$xpid" ] && kill $xpid 2>/dev/null
  xclip -quiet -selection clipboard "$@" -i "$file" > /dev/null 2>&1 & xpid=$!
  for i in $(seq 1 240); do
    timeout 5 xclip -selection clipboard -o -t "$target" 2>/dev/null | cmp -s - "$file" && return 0
    sleep 0.25
  done
  echo "FAIL: xclip does not serve $file as $target; the clipboard offers:" \
    $(timeout 5 xclip -selection clipboard -o -t TARGETS 2>&1)
  exit 1
}
# Text that another program serves reaches the field before the keys typed
# after the paste.
printf 'from xclip' > small.txt
serve UTF8_STRING small.txt
xdotool mousemove --sync $((X + 100)) $((Y + 22)) click 1
xdotool key ctrl+a ctrl+v; xdotool type "!"
xdotool mousemove --sync $((X + 50)) $((Y + 57)) click 1
gui_trace_lines 3 || { echo "FAIL: Show traced nothing after the paste from xclip"; exit 1; }
[ "$(sed -n 3p trace.log)" = "field [from xclip!] clipboard [from xclip]" ] ||
  { echo "FAIL: the edit field's paste from xclip: $(sed -n 3p trace.log)"; exit 1; }
kill $pid; wait $pid 2>/dev/null

{ printf 'start'; head -c 1499995 /dev/zero | tr '\0' 'x'; } > big.txt
serve UTF8_STRING big.txt
read_back "1.5 MB of text from xclip (in parts)" "1500000 startxxxxxxxxxxx||True False False False|nil"
convert -size 3x2 xc:'rgb(255,0,0)' pic.png
serve image/png pic.png -t image/png
read_back "a PNG picture from xclip" "0 ||False False False True|3x2 FF0000"
echo "PASS: text, named data and pictures pass between programs through the clipboard"
