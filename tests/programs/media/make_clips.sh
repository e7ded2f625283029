#!/usr/bin/env bash
# Makes the media tests' clips in the current folder with the system's
# GStreamer tools: clip.mp4 (160 x 120, 2 s of red at 10 pictures a
# second, MJPEG), wide.mp4 (320 x 80, green, 0.5 s), cut.mp4 (the first half
# of clip.mp4: its index, at the end, is gone), notes.mp4 (a text file) and
# tone.wav (2 s of a 440 Hz tone: long enough to be still playing when a
# loaded machine gets to ask). Extra arguments W H SECONDS make
# big.mp4 too (for the benchmark). Ends with status 1 when a tool fails.
set -eu
video() {  # NAME PATTERN WIDTH HEIGHT FRAMES RATE
  gst-launch-1.0 -q videotestsrc pattern="$2" num-buffers="$5" \
    ! "video/x-raw,width=$3,height=$4,framerate=$6/1" ! jpegenc ! qtmux ! filesink location="$1"
}
video clip.mp4 red 160 120 20 10
video wide.mp4 green 320 80 5 10
head -c $(($(stat -c %s clip.mp4) / 2)) clip.mp4 > cut.mp4
printf 'These are notes, not a movie.\n' > notes.mp4
gst-launch-1.0 -q audiotestsrc num-buffers=20 samplesperbuffer=800 \
  ! audio/x-raw,rate=8000,channels=1,format=S16LE ! wavenc ! filesink location=tone.wav
if [ $# -ge 3 ]; then
  video big.mp4 smpte "$1" "$2" $(($3 * 30)) 30
fi
