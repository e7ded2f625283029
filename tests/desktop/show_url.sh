#!/usr/bin/env bash
# show_url.qx with a stand-in xdg-open first on PATH that logs how it was
# called: exactly the accepted URLs arrive, each as one argument.
#
# usage: show_url.sh QXC WORKDIR
set -u
qxc=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desktop_lib.sh"
desktop_run show_url.qx
printf '%s\n' "done" > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs"; diff want.trace trace.log; exit 1; }
printf '%s\n' '1|https://example.org/a b?x=1&y=$(touch pwned);echo' '1|mailto:someone@example.org?subject=Hello' \
  '1|HTTP://EXAMPLE.ORG/café' > want.opened
desktop_expect_opened want.opened
[ -e pwned ] && { echo "FAIL: a shell ran part of the URL"; exit 1; }
[ "$(grep -c 'ShowURL refused' stderr.log)" -eq 8 ] || { echo "FAIL: eight refusals expected on stderr"; cat stderr.log; exit 1; }
echo "PASS: ShowURL opened the three URLs and refused the eight other texts"
