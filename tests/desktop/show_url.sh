#!/usr/bin/env bash
# show_url.qx with a stand-in xdg-open first on PATH that logs how it was
# called: exactly the accepted URLs arrive, each as one argument.
#
# usage: show_url.sh QXC WORKDIR
set -u
qxc=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
bin=$(dirname "$qxc")
rm -rf "$work" && mkdir -p "$work/path" && cd "$work" || exit 1
"$qxc" build "$here/show_url.qx" -o program || { echo "FAIL: qxc build"; exit 1; }
launcher=$(cat "$bin/../i386-launcher" 2>/dev/null || true)
cat > path/xdg-open <<'STANDIN'
#!/bin/sh
printf '%s|%s\n' "$#" "$1" >> "$OPEN_LOG"
STANDIN
chmod +x path/xdg-open
export OPEN_LOG=$work/opened.log
PATH="$work/path:$PATH" DISPLAY= timeout 60 $launcher ./program > stdout.log 2> stderr.log
status=$?
[ $status -eq 0 ] || { echo "FAIL: exit status $status"; cat stderr.log; exit 1; }
printf '%s\n' "done" > want.trace
cmp -s want.trace trace.log || { echo "FAIL: trace.log differs"; diff want.trace trace.log; exit 1; }
printf '%s\n' '1|https://example.org/a b?x=1&y=$(touch pwned);echo' '1|mailto:someone@example.org?subject=Hello' \
  '1|HTTP://EXAMPLE.ORG/café' > want.opened
for i in $(seq 1 40); do
  [ -f opened.log ] && [ "$(wc -l < opened.log)" -ge 3 ] && break
  sleep 0.25
done
sleep 0.5  # late, unexpected launches
sort want.opened > want.sorted; sort opened.log > got.sorted 2>/dev/null
cmp -s want.sorted got.sorted || { echo "FAIL: the opener saw:"; cat opened.log; echo "expected:"; cat want.opened; exit 1; }
[ -e pwned ] && { echo "FAIL: a shell ran part of the URL"; exit 1; }
[ "$(grep -c 'ShowURL refused' stderr.log)" -eq 8 ] || { echo "FAIL: eight refusals expected on stderr"; cat stderr.log; exit 1; }
echo "PASS: ShowURL opened the three URLs and refused the eight other texts"
