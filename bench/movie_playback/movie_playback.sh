#!/usr/bin/env bash
# The movie playback benchmark: a 10-second 640 x 480 clip (MJPEG at 30
# pictures a second, made here) played to its end by a compiled program's
# MoviePlayer of the same size, against GStreamer's playbin of the same clip
# into an X window (ximagesink), built for the same processor and run in the
# same way, in the same run: pictures shown and dropped, and the processor
# time (user + system) of each whole run, the means of a few alternating
# rounds.
#
# usage: movie_playback [BIN_DIR]   (installed as build/bin/bench/movie_playback)
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$(cd "$here/.." && pwd)}
root=$(cd "$bin/../.." && pwd)
source "$root/scripts/lib/display.sh"
launcher=$(cat "$bin/../i386-launcher" 2>/dev/null || true)
qx_ensure_display || exit 1
work=$(mktemp -d)
trap 'qx_stop_display; rm -rf "$work"' EXIT
rounds=3
cd "$work" || exit 1
bash "$root/tests/programs/media/make_clips.sh" 640 480 10 > /dev/null || { echo "movie_playback: no clip"; exit 1; }

cat > player.qx <<QX
Window Theatre
  Title = "Playback"
  Width = 660
  Height = 500
  Control Screen As MoviePlayer
    Left = 10
    Top = 10
    Width = 640
    Height = 480
    Controller = False
    Event Ended()
      Trace "rendered " + Str(Me.FramesShown) + " dropped " + Str(Me.FramesDropped)
      Quit
    End Event
  End Control
  Event Open()
    Screen.Movie = GetFolderItem("$work/big.mp4").OpenAsMovie
    Screen.Play
  End Event
End Window
QX
"$bin/qxc" build player.qx -o player || { echo "movie_playback: qxc build failed"; exit 1; }

# Runs the command; prints "CPU_MS RENDERED DROPPED".
measure() {
  /usr/bin/time -o time.txt -f '%U %S' "$@" > run.out 2> run.err
  local cpu counts
  cpu=$(tail -n 1 time.txt | awk '{ printf "%d", ($1 + $2) * 1000 }')
  counts=$(cat trace.log run.out 2>/dev/null | grep -o 'rendered [0-9]* dropped [0-9]*' | tail -n 1)
  [ -n "$cpu" ] && [ -n "$counts" ] || { echo "movie_playback: '$*' gave no figures" >&2; cat run.err >&2; return 1; }
  set -- $counts
  echo "$cpu $2 $4"
}

# Totals over the rounds, alternating, so that a busy moment of the machine
# weighs on both sides alike; the figures are the means.
ours=(0 0 0) base=(0 0 0)
for ((i = 0; i < rounds; i++)); do
  rm -f trace.log
  r=$(measure $launcher ./player) || exit 1
  read -r c s d <<<"$r"
  ours=($((ours[0] + c)) $((ours[1] + s)) $((ours[2] + d)))
  rm -f trace.log
  r=$(measure $launcher "$bin/movie_playback_baseline" "file://$work/big.mp4") || exit 1
  read -r c s d <<<"$r"
  base=($((base[0] + c)) $((base[1] + s)) $((base[2] + d)))
done
ratio=$(awk -v a=${ours[0]} -v b=${base[0]} 'BEGIN { printf "%.2f", a / b }')
printf '%-58s %9d ms   %-16s %9d ms   ratio %sx\n' "10 s 640x480 clip played to its end: processor time" \
  $((ours[0] / rounds)) "playbin" $((base[0] / rounds)) "$ratio"
printf '  -> of 300 pictures (mean of %d rounds): shown %d, dropped %d; playbin rendered %d, dropped %d\n' \
  $rounds $((ours[1] / rounds)) $((ours[2] / rounds)) $((base[1] / rounds)) $((base[2] / rounds))
