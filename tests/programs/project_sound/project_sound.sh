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

# 16-bit mono WAV files at 8000 samples a second: tone.wav of 8 samples,
# click.wav of 2 s (long enough to be still playing when a loaded machine
# gets to ask).
wav() {  # NAME SAMPLES
  python3 -c 'import sys, wave
w = wave.open(sys.argv[1], "wb"); w.setnchannels(1); w.setsampwidth(2); w.setframerate(8000)
w.writeframes(bytes((i * 7) % 256 for i in range(2 * int(sys.argv[2])))); w.close()' "$1" "$2"
}
wav tone.wav 8
wav click.wav 16000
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
