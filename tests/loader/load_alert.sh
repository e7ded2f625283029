#!/usr/bin/env bash
# A load failure with a display: an alert window captioned "QX App" appears,
# the message also goes to stderr, and closing the alert ends the runtime
# with status 1.
set -u
prog=$1
launcher=${QX_I386_LAUNCHER-}  # before every i386 program; see scripts/setup
dir=$(mktemp -d)
cd "$dir"
$launcher "$prog" 2>stderr.txt & pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$dir"' EXIT
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^QX App$' 2>/dev/null | head -n 1)
if [ -z "$wid" ]; then
  echo "FAIL: no window captioned \"QX App\" appeared"; exit 1
fi
expected="QX App: The application could not be loaded because the file code1.dat could not be opened."
if [ "$(cat stderr.txt)" != "$expected" ]; then
  echo "FAIL: stderr was: $(cat stderr.txt)"; exit 1
fi
for attempt in $(seq 1 20); do
  xdotool key --window "$wid" Return 2>/dev/null
  kill -0 $pid 2>/dev/null || break
  sleep 0.25
done
wait $pid; status=$?
if [ "$status" != 1 ]; then
  echo "FAIL: exit status $status after the alert was closed"; exit 1
fi
echo "PASS: alert shown, message on stderr, exit status 1"
