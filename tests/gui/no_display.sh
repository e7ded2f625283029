#!/usr/bin/env bash
# Without an X display the README's first program ends at once with status
# 1 and says why, instead of running on without its window.
#
# usage: no_display.sh QXC README.md WORKDIR
set -u
qxc=$1 readme=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
sed -n '/^    Window HelloWindow/,/^    End Window/p' "$readme" | sed 's/^    //' > hello.qx
"$qxc" build hello.qx -o hello || { echo "FAIL: qxc build"; exit 1; }
env -u DISPLAY timeout 60 ${QX_I386_LAUNCHER-} ./hello > stdout.log 2> stderr.log
status=$?
[ $status -eq 1 ] || { echo "FAIL: exit status $status, not 1"; exit 1; }
grep -q '^QX App: no X display can be opened' stderr.log || { echo "FAIL: stderr:"; cat stderr.log; exit 1; }
echo "PASS: no display, a message and status 1"
