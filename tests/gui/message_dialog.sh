#!/usr/bin/env bash
# message_dialog.qx driven by real keys and clicks: each of the three
# buttons chosen by a click, by Return (as the default button), by Escape
# (as the escape button) and by its mnemonic letter (also with Alt); Tab
# then Space or Return; Escape doing nothing without an escape button; a long text wrapped so that the dialog
# fits the screen; and a sheet at the top of the host window, centred on it.
# The screenshot of the first dialog shows the caution icon, the message,
# the explanation and three buttons.
#
# usage: message_dialog.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program message_dialog
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT

fail=0
host=$(gui_wait_window '^Dialog Host$') || { echo "FAIL: the host window did not appear"; exit 1; }
gui_geometry "$host"
hostX=$X hostY=$Y hostW=$WIDTH
sleep 0.5
xdotool mousemove $((hostX + 300)) $((hostY + 200)) click 1 && sleep 0.2
xdotool key g

lines=1
# Waits for the dialog of the step, sets its geometry, and does the input
# (a word list: "click N" clicks button N, anything else is keys).
step() {
  local title=$1; shift
  win=$(gui_wait_window "^$title\$") || { echo "FAIL: the dialog $title did not appear"; cat trace.log; exit 1; }
  gui_geometry "$win"
  # Keys go to the window under the pointer (no window manager gives the
  # dialog the focus here).
  xdotool mousemove $((X + WIDTH / 2)) $((Y + 8))
  sleep 0.4
  if [ -n "${shoot-}" ]; then import -window root "$shoot"; echo "$X $Y $WIDTH $HEIGHT" > "${shoot%.png}.geometry"; fi
  while [ $# -gt 0 ]; do
    case $1 in
      click) xdotool mousemove "$(button_x "$2")" $((Y + HEIGHT - 16 - 13)) click 1; shift 2 ;;
      wait) sleep 0.8; xdotool search --onlyvisible --name "^$title\$" >/dev/null ||
              { echo "FAIL: $title went away on a key that should do nothing"; fail=1; }; shift ;;
      *) xdotool key "$1"; sleep 0.2; shift ;;
    esac
  done
  lines=$((lines + 1))
  gui_trace_lines $lines || { echo "FAIL: $title gave no answer"; cat trace.log; exit 1; }
}
# The middle of button N (80 pixels wide): 1 at the right, 2 left of it,
# 3 at the left edge.
button_x() {
  case $1 in
    1) echo $((X + WIDTH - 16 - 40)) ;;
    2) echo $((X + WIDTH - 16 - 80 - 8 - 40)) ;;
    3) echo $((X + 16 + 40)) ;;
  esac
}

shoot=first.png step Click click 1
unset shoot
step Click2 click 2
step Click3 click 3
step Return Return
step Return2 Return
step Return3 Return
step Escape Escape
step Escape1 Escape
step Escape3 Escape
step Mnemonic d
step AltMnemonic alt+d
step MnemonicS s
step MnemonicC c
step TabSpace Tab space
step TabReturn Tab Tab Return
step NoEscape Escape wait click 1
lines=$((lines + 1))   # the refused Icon
step Lengthy Return
[ "$WIDTH" -le 1024 ] && [ "$HEIGHT" -le 768 ] && [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] ||
  { echo "FAIL: the lengthy dialog (${WIDTH}x${HEIGHT}+$X+$Y) does not fit the 1024x768 screen"; fail=1; }
[ "$WIDTH" -gt 420 ] || { echo "FAIL: the lengthy dialog did not grow wider ($WIDTH)"; fail=1; }
step Sheet Escape
centre=$((X + WIDTH / 2 - hostX - hostW / 2))
[ "${centre#-}" -le 2 ] && [ $((Y - hostY)) -ge 0 ] && [ $((Y - hostY)) -le 2 ] ||
  { echo "FAIL: the sheet ${WIDTH}x${HEIGHT}+$X+$Y is not at the top of the host +$hostX+$hostY, ${hostW} wide"; fail=1; }

gui_wait_clean_exit $pid
expected='defaults 1 2
Click 1
Click2 2
Click3 3
Return 1
Return2 2
Return3 3
Escape 2
Escape1 1
Escape3 3
Mnemonic 3
AltMnemonic 3
MnemonicS 1
MnemonicC 2
TabSpace 2
TabReturn 3
NoEscape 1
Icon 4 refused, still 1
Lengthy 1
Sheet 2'
[ "$(cat trace.log)" = "$expected" ] || { echo "FAIL: the answers differ:"; diff <(echo "$expected") trace.log; fail=1; }

# The first dialog, as the Click step saw it.
read -r X Y WIDTH HEIGHT < first.geometry
n=$(gui_count first.png "32x32+$((X + 16))+$((Y + 16))" 'rgb(224,176,0)')
[ "$n" -ge 150 ] || { echo "FAIL: no caution icon ($n yellow pixels)"; fail=1; }
rows=$(gui_dark_rows first.png "300x60+$((X + 64))+$((Y + 16))" | wc -l)
[ "$rows" -ge 2 ] || { echo "FAIL: the message and the explanation do not show ($rows lines of text)"; fail=1; }
for b in 1 2 3; do
  n=$(gui_count_dark first.png "60x16+$(($(button_x $b) - 30))+$((Y + HEIGHT - 16 - 21))")
  [ "$n" -ge 20 ] || { echo "FAIL: button $b shows no caption ($n dark pixels)"; fail=1; }
done
[ $fail -eq 0 ] || exit 1
echo "PASS: the message dialog's buttons answer clicks, Return, Escape, mnemonics and Tab; it fits the screen and shows as a sheet"
