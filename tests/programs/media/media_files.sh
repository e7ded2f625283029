#!/usr/bin/env bash
# Movies and sounds from files and URLs (media_files.qx): the clips are made
# here, an HTTP server on 127.0.0.1 serves them (and cuts one off halfway)
# for as long as the test runs; a port where no server listens refuses. No sound device is needed: without one the
# sounds play silently. The movies that cannot be opened say why on stderr.
#
# usage: media_files.sh QXC QXRT WORKDIR
set -u
qxc=$1 qxrt=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

bash "$here/make_clips.sh" || fail "the clips could not be made"
python3 "$here/clip_server.py" port.txt &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null' EXIT
for i in $(seq 1 100); do [ -s port.txt ] && break; sleep 0.1; done
[ -s port.txt ] || fail "the HTTP server did not start"

# A port nothing listens on: one the system gave and took back.
python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' > closed.txt
"$qxc" build "$here/media_files.qx" --dev . || fail "qxc build"
timeout 120 ${QX_I386_LAUNCHER-} "$qxrt" > stdout.log 2> stderr.log
status=$?
[ $status = 0 ] || { cat stderr.log; fail "the runtime ended with status $status"; }
diff "$here/media_files.expected" trace.log || fail "trace.log differs"
for reason in '/missing.mp4" cannot be opened: the file does not exist.' \
    '/notes.mp4" cannot be opened: ' '/cut.mp4" cannot be opened: ' \
    'half-clip.mp4" cannot be opened: ' 'ftp://127.0.0.1/clip.mp4" cannot be opened: only file: and http: URLs'; do
  grep -qF "$reason" stderr.log || { cat stderr.log; fail "no reason on stderr like: $reason"; }
done
echo "PASS: movies and sounds from files and URLs"
