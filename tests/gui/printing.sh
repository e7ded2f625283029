#!/usr/bin/env bash
# printing.qx: print jobs as a person starts them, their pages read back
# from the PDF that QX_PRINT_FILE receives. Without the dialog: dots at the
# setup's resolution, the origin inside the margins, NextPage starting a
# blank page. With it: points, the copies and the page range chosen, and
# Escape giving nil. Where there is neither a file nor lpr, no printer;
# where the file cannot be made, no job and the reason.
#
# usage: printing.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
pages() { python3 "$here/tools/pdf_pages.py" printed.pdf "$@"; }
gui_build_program printing

fail=0
expect() {  # got want what
  [ "$1" = "$2" ] || { echo "FAIL: $3: got '$1', not '$2'"; fail=1; }
}
# A key for the window once it has the focus (no window manager gives it).
press() {
  local i
  for i in $(seq 1 40); do
    xdotool windowfocus --sync "$main" 2>/dev/null
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ] && break
    sleep 0.25
  done
  sleep 0.2
  xdotool key --window "$main" "$1"
}
start() {  # environment...
  rm -f trace.log
  env "$@" $launcher ./program > stdout.log 2> stderr.log & pid=$!
  trap 'kill $pid 2>/dev/null' EXIT
  main=$(gui_wait_window '^Print jobs$') || { echo "FAIL: the window did not appear"; exit 1; }
  gui_trace_lines 1 || { echo "FAIL: no trace"; exit 1; }
}

# No file named and no lpr on PATH: no printer.
mkdir -p no-printer
start -u QX_PRINT_FILE PATH="$work/no-printer"
press n
gui_trace_lines 2 || { echo "FAIL: no answer without a printer"; exit 1; }
press q
gui_wait_clean_exit $pid
expect "$(sed -n 2p trace.log)" "no printer True" "a job without a printer"

# A file that cannot be made: no job, and the reason on the standard error.
start QX_PRINT_FILE="$work/missing/printed.pdf"
press n
gui_trace_lines 2 || { echo "FAIL: no answer when the file cannot be made"; exit 1; }
press q
gui_wait_clean_exit $pid
expect "$(sed -n 2p trace.log)" "no printer True" "a job whose file cannot be made"
grep -q "^The print job could not start: No such file or directory.$" stderr.log ||
  { echo "FAIL: the reason was not reported:"; cat stderr.log; fail=1; }

start QX_PRINT_FILE="$work/printed.pdf"
press j
gui_trace_lines 3 || { echo "FAIL: the job without the dialog did not end"; cat stderr.log; exit 1; }
expect "$(sed -n 2,3p trace.log | tr '\n' '|')" "job 875x1239 copies 1|job done|" "the job without the dialog"
expect "$(pages | tr '\n' '|')" "pages 2|875x1239 pixels on 420x595 points|875x1239 pixels on 420x595 points|" \
  "the pages without the dialog"
# The origin lies at the margins: 36 and 18 points are 75 and 37 dots.
expect "$(pages 1 75 37) $(pages 1 218 180) $(pages 1 74 37) $(pages 1 219 181)" "FF0000 FF0000 FFFFFF FFFFFF" \
  "the red square of page 1"
expect "$(pages 2 75 37) $(pages 2 175 137) $(pages 2 184 146)" "FFFFFF 0000FF 0000FF" "page 2"
dark=$(pages 2 75 287 400 60)
[ "$dark" -gt 200 ] || { echo "FAIL: page 2 shows no text ($dark pixels)"; fail=1; }

press d
dialog=$(gui_wait_window '^Print$') || { echo "FAIL: the print dialog did not appear"; exit 1; }
sleep 0.3
gui_geometry "$dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null
field() {  # x y text
  xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
  xdotool key ctrl+a BackSpace; xdotool type "$3"
}
field 140 57 3
xdotool mousemove --sync $((X + 30)) $((Y + 122)) click 1
field 165 122 2
field 255 122 4
xdotool key Return
second=""
for i in $(seq 1 80); do
  second=$(xdotool search --onlyvisible --name '^Print$' 2>/dev/null | head -n 1)
  [ -n "$second" ] && [ "$(sed -n 4p trace.log 2>/dev/null)" != "" ] && break
  sleep 0.25
done
[ -n "$second" ] || { echo "FAIL: the second dialog did not appear"; exit 1; }
xdotool windowfocus --sync "$second" 2>/dev/null; xdotool key Escape
gui_trace_lines 5 || { echo "FAIL: the cancelled dialog did not return"; exit 1; }
expect "$(sed -n 4,5p trace.log | tr '\n' '|')" "dialog 420x595 copies 3 pages 2-4|cancelled True|" "the jobs of the dialog"
expect "$(pages | tr '\n' '|')" "pages 1|420x595 pixels on 420x595 points|" "the page of the dialog's job"
expect "$(pages 1 36 18) $(pages 1 107 89) $(pages 1 108 90)" "00FF00 00FF00 FFFFFF" "the green inch of the dialog's job"
press q
gui_wait_clean_exit $pid
[ $fail = 0 ] && echo "PASS: print jobs with and without the dialog, and without a printer"
exit $fail
