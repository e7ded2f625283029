#!/usr/bin/env bash
# The alert after an unhandled exception takes the keyboard when it
# appears: Return typed with the pointer over the program's window closes
# it (and starts no handler of that window), as do its OK button and its
# close box; each way the program ends with status 1 and the message on
# stderr (its exact wording is handler_exceptions.sh's to check).
#
# usage: alert_focus.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
bin=$(dirname "$qxc")
source "$here/gui_lib.sh"
gui_build_program alert_focus
for way in return-over-window ok-button close-box; do
  rm -f trace.log
  $launcher ./program > stdout.log 2> stderr.log & pid=$!
  trap 'kill $pid 2>/dev/null' EXIT
  fail() { echo "FAIL ($way): $*"; cat stderr.log; exit 1; }
  win=$(gui_wait_window '^Alert focus$') || fail "the window did not appear"
  gui_geometry "$win"; wx=$X wy=$Y
  xdotool mousemove $((wx + 120)) $((wy + 40)) click 1
  box=$(gui_wait_window '^QX App$') || fail "no alert"
  sleep 0.5
  case $way in
    return-over-window) xdotool mousemove $((wx + 120)) $((wy + 40)); sleep 0.3; xdotool key Return ;;
    ok-button) gui_geometry "$box"; xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 29)) click 1 ;;
    close-box) $launcher "$bin/close_request" "$box" ;;
  esac
  for i in $(seq 1 80); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
  kill -0 $pid 2>/dev/null && fail "the program did not end"
  wait $pid; status=$?
  trap - EXIT
  [ $status -eq 1 ] || fail "exit status $status, not 1"
  grep -q OutOfBoundsException stderr.log && grep -q 'The application must shut down' stderr.log ||
    fail "stderr does not report the exception"
  [ "$(cat trace.log)" = raising ] || fail "trace: $(cat trace.log)"
done
echo "PASS: the alert takes the keyboard, and Return, OK and its close box end the program with status 1"
