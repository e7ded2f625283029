#!/usr/bin/env bash
# close_and_quit.qx closed twice: once by a close request of the system (the
# close box), once from code. Each time the program ends with status 0 and
# runs each Close handler once.
#
# usage: close_and_quit.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
bin=$(dirname "$qxc")
source "$here/gui_lib.sh"
gui_build_program close_and_quit
printf '%s\n' "Open" "MainWindow.CancelClose" "Ok.Close" "MainWindow.Close" "OtherWindow.CancelClose" \
  "OtherWindow.Close" > want.trace

# $1: how the window is closed (close-box or code).
run_once() {
  rm -f trace.log
  $launcher ./program > stdout.log 2> stderr.log & pid=$!
  trap 'kill $pid 2>/dev/null' EXIT
  local win
  win=$(gui_wait_window '^Closing$') || { echo "FAIL ($1): the window did not appear"; return 1; }
  gui_wait_window '^Other$' > /dev/null || { echo "FAIL ($1): the second window did not appear"; return 1; }
  case $1 in
    close-box) $launcher "$bin/close_request" "$win" ;;
    code) xdotool windowfocus --sync "$win" 2>/dev/null; xdotool key --window "$win" c ;;
  esac
  for i in $(seq 1 80); do kill -0 $pid 2>/dev/null || break; sleep 0.25; done
  if kill -0 $pid 2>/dev/null; then echo "FAIL ($1): the program did not end"; cat trace.log; return 1; fi
  wait $pid; local status=$?
  trap - EXIT
  [ $status -eq 0 ] || { echo "FAIL ($1): exit status $status"; cat stderr.log; return 1; }
  cmp -s want.trace trace.log || { echo "FAIL ($1): trace.log differs:"; diff want.trace trace.log; return 1; }
}

run_once close-box || exit 1
run_once code || exit 1
echo "PASS: closed by its close box and from code, each Close handler ran once and the program ended with 0"
