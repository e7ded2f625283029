#!/usr/bin/env bash
# Sounds named in a project are linked into the image's resource table, and
# Sound.Play of a project's sound plays it in the process (silently here,
# without a sound device) until its end: no sound player is started (a
# stand-in "aplay" first on PATH notes any call). A file that is no WAV
# file is refused by qxc build with a message.
#
# usage: project_sound.sh QXC QXRT WORKDIR
set -u
qxc=$1 qxrt=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work/bin" && cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

# 16-bit mono WAV files of 8 samples at 8000 a second: RIFF size 52, then 60 bytes in all.
wav() {
  printf 'RIFF\x34\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00'
  printf 'data\x10\x00\x00\x00'
  printf "$1"
}
wav '\x01\x00\x02\x00\x03\x00\x04\x00\x05\x00\x06\x00\x07\x00\x08\x00' > tone.wav
wav '\x10\x00\x20\x00\x30\x00\x40\x00\x50\x00\x60\x00\x70\x00\x80\x00' > click.wav
# Bytes after the RIFF chunk are no part of the sound.
{ cat click.wav; printf 'trailer'; } > click-with-trailer.wav
printf 'not a sound' > notes.txt

printf '#!/bin/sh\n# aplay -q FILE\ncp "$2" "%s/played.wav"\n' "$work" > bin/aplay
chmod +x bin/aplay

printf 'Source = %s\nSound = tone.wav\nSound = click-with-trailer.wav; Click\n' "$here/project_sound.qx" > program.qxp
"$qxc" build program.qxp --dev image || fail "qxc build"
[ -s image/data3.dat ] || fail "the image has no resource table"
(cd image && PATH="$work/bin:$PATH" timeout 60 ${QX_I386_LAUNCHER-} "$qxrt" > stdout.log 2> stderr.log) || {
  cat image/stderr.log; fail "the runtime ended with status $?"
}
printf 'Click is project item 2\nplaying yes\nplayed to its end yes\n' | cmp -s - image/trace.log || { cat image/trace.log; fail "trace.log differs"; }
[ -e played.wav ] && fail "a sound player process was started"

printf 'Source = %s\nSound = notes.txt\n' "$here/project_sound.qx" > bad.qxp
"$qxc" build bad.qxp --dev bad 2> bad.log && fail "a project naming a text file as a sound was built"
grep -q "sound 'notes.txt' is not a WAV file" bad.log || { cat bad.log; fail "no clear message for a sound that is no WAV file"; }
echo "PASS: project sounds are linked and played"
