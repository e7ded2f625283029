#!/usr/bin/env bash
# movie_window.qx on the screen with clips made here: while the clip plays
# its red fills the player's picture area (320 x 240 for a 160 x 120 clip)
# and the controller bar shows below; Ended comes once; Stop holds the
# position; a 4:1 clip shows between black bars; Volume keeps to 0-100.
# Closing the window and quitting while a movie plays both end the program
# with status 0; AutoPlay plays a movie as soon as it is set.
#
# usage: movie_window.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
bin=$(dirname "$qxc")
source "$here/gui_lib.sh"
gui_build_program movie_window
bash "$here/../programs/media/make_clips.sh" || { echo "FAIL: the clips could not be made"; exit 1; }

# The mean colour of WxH+X+Y of a screenshot as "r g b" (0-255).
mean() {
  convert "$1" -crop "$2" +repage -resize 1x1\! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
# Whether "r g b" is near the wanted r g b (within 40 each).
near() {
  local got=($1) want=($2) i
  for i in 0 1 2; do
    local d=$((got[i] - want[i])); d=${d#-}
    [ $d -le 40 ] || return 1
  done
}
start() {
  rm -f trace.log
  echo "$1" > mode.txt
  $launcher ./program > stdout.log 2> stderr.log & pid=$!
  trap 'kill $pid 2>/dev/null' EXIT
  win=$(gui_wait_window '^Movie window$') || { echo "FAIL ($1): the window did not appear"; exit 1; }
  gui_geometry "$win"
  gui_trace_lines 3 || { echo "FAIL ($1): the movie did not start"; cat trace.log stderr.log; exit 1; }
}

start play
grep -qx 'sizes 320x240 of 160x120 bar 320x24' trace.log || { echo "FAIL: sizes:"; cat trace.log; exit 1; }
sleep 0.3
import -window root playing.png
picture=$(mean playing.png "300x220+$((X + 20))+$((Y + 20))")
bar=$(mean playing.png "200x16+$((X + 60))+$((Y + 254))")
near "$picture" "255 0 0" || { echo "FAIL: the picture area is not red while playing: $picture"; exit 1; }
near "$bar" "216 216 216" || near "$bar" "180 180 180" || { echo "FAIL: no controller bar below the picture: $bar"; exit 1; }
for i in $(seq 1 120); do grep -q '^wide ' trace.log && break; sleep 0.25; done
sleep 0.5
import -window root wide.png
band=$(mean wide.png "300x60+$((X + 20))+$((Y + 15))")
middle=$(mean wide.png "300x60+$((X + 20))+$((Y + 120))")
below=$(mean wide.png "300x16+$((X + 20))+$((Y + 254))")
near "$band" "0 0 0" || { echo "FAIL: no black bar above the wide clip: $band"; exit 1; }
near "$middle" "0 255 0" || { echo "FAIL: the wide clip is not shown in the middle: $middle"; exit 1; }
near "$below" "0 0 0" || { echo "FAIL: the controller still shows: $below"; exit 1; }
$launcher "$bin/close_request" "$win"
gui_wait_clean_exit $pid
printf '%s\n' 'sizes 320x240 of 160x120 bar 320x24' 'volume 100' playing 'ended 1' 'ends after a wait 1' \
  'stopped, held yes, ends 1' 'wide 320x80 bar 0x0 bound part nil yes' \
  'moved to the spare player yes' > want.trace
diff want.trace trace.log || { echo "FAIL: trace.log differs"; exit 1; }

start quit
gui_wait_clean_exit $pid
grep -qx 'quitting while playing' trace.log || { echo "FAIL: quit: trace.log:"; cat trace.log; exit 1; }

start close
sleep 0.5
$launcher "$bin/close_request" "$win"
gui_wait_clean_exit $pid
grep -q '^ended' trace.log && { echo "FAIL: close: the movie ended before the window was closed"; exit 1; }
grep -qx 'played on its own yes, none dropped below 0 yes' trace.log || { echo "FAIL: close: AutoPlay:"; cat trace.log; exit 1; }
echo "PASS: a movie plays in its player, ends once, stops, keeps its aspect; closing and quitting while playing end cleanly"
