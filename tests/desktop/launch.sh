#!/usr/bin/env bash
# launch.qx with a stand-in xdg-open: each path arrives whole, as one
# argument, and no shell runs it.
#
# usage: launch.sh QXC WORKDIR
set -u
qxc=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_lib.sh"
desktop_run launch.qx
printf '%s\n' "nil" "done" > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs"; diff want.trace trace.log; exit 1; }
# The executable's folder is the work folder (the image is attached).
printf '%s\n' "1|$work/a b \$(touch pwned);é.txt" "1|$work/-n" > want.opened
desktop_expect_opened want.opened
[ -e pwned ] && { echo "FAIL: a shell ran part of the path"; exit 1; }
echo "PASS: Launch handed both paths to the opener as they stand"
