#!/usr/bin/env bash
# Starts the smoke window, takes a screenshot of the display and checks that
# the window's red box is there in the expected quantity.
set -u
prog=$1
launcher=${QX_I386_LAUNCHER-}  # before every i386 program; see scripts/setup
shot=$(mktemp --suffix=.png)
$launcher "$prog" & pid=$!
trap 'kill $pid 2>/dev/null; rm -f "$shot"' EXIT
if ! xdotool search --sync --onlyvisible --name '^QX$' >/dev/null 2>&1; then
  echo "FAIL: the window did not appear"; exit 1
fi
for attempt in $(seq 1 40); do
  import -window root "$shot" 2>/dev/null
  red=$(convert "$shot" -fill black +opaque 'rgb(208,32,48)' -fill white -opaque 'rgb(208,32,48)' \
        -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null || echo 0)
  # The box is 280x160 = 44,800 pixels; the label covers a few of them.
  if [ "${red:-0}" -gt 40000 ]; then
    echo "PASS: window visible ($red box pixels)"; exit 0
  fi
  sleep 0.25
done
echo "FAIL: expected the red box on screen, found ${red:-0} pixels"; exit 1
