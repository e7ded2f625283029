#!/usr/bin/env bash
# Movies named in a project are linked into the image's resource table,
# after its sound, and ProjectMovie gives them to code (project_movie.qx).
# A movie file that is empty is refused by qxc build with a message.
#
# usage: project_movie.sh QXC QXRT WORKDIR
set -u
qxc=$1 qxrt=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }
bash "$here/make_clips.sh" || fail "the clips could not be made"

printf 'Source = %s\nSound = tone.wav\nMovie = clip.mp4; Intro\nMovie = wide.mp4; Band\n' "$here/project_movie.qx" > program.qxp
"$qxc" build program.qxp --dev image || fail "qxc build"
(cd image && timeout 60 ${QX_I386_LAUNCHER-} "$qxrt" > stdout.log 2> stderr.log) || {
  cat image/stderr.log; fail "the runtime ended with status $?"
}
printf '%s\n' 'Intro is project item 2, Band 3' 'Intro 160x120, 2 s' 'Band 320x80' 'Band at 0.3' > want.trace
diff want.trace image/trace.log || fail "trace.log differs"

: > empty.mp4
printf 'Source = %s\nMovie = empty.mp4\n' "$here/project_movie.qx" > bad.qxp
"$qxc" build bad.qxp --dev bad 2> bad.log && fail "a project naming an empty movie was built"
grep -q "movie 'empty.mp4' is empty" bad.log || { cat bad.log; fail "no clear message for an empty movie"; }
echo "PASS: project movies are linked and opened"
