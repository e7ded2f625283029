#!/usr/bin/env bash
# Two processes share the clipboard: the writer puts text and named data
# there, the reader (another program) reads both back and sees no picture.
#
# usage: clipboard_share.sh QXC README.md WORKDIR
set -u
qxc=$1 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/gui_lib.sh"
gui_build_program clipboard_share
"$qxc" build "$here/clipboard_reader.qx" -o reader || { echo "FAIL: qxc build reader"; exit 1; }
$launcher ./program > stdout.log 2> stderr.log & pid=$!
trap 'kill $pid 2>/dev/null' EXIT
gui_wait_window '^Clipboard writer$' > /dev/null || { echo "FAIL: the writer did not appear"; exit 1; }
for i in $(seq 1 40); do [ -s trace.log ] && break; sleep 0.25; done
mkdir -p reader-run && cd reader-run || exit 1
timeout 60 $launcher ../reader > stdout.log 2> stderr.log || { echo "FAIL: the reader failed"; cat stderr.log; exit 1; }
echo "shared text|named data|True True False False" > want.trace
cmp -s want.trace trace.log || { echo "FAIL: the reader's trace differs:"; diff want.trace trace.log; exit 1; }
echo "PASS: text and named data pass from one program to another through the clipboard"
