#!/usr/bin/env bash
# Buffered streams reach the disk however the program ends: returning from
# Main, Quit and an unhandled exception all leave the bytes of streams never
# closed in their files. A write the system refuses (here the file-size
# limit, with SIGXFSZ ignored so that the write fails as on a full disk) is
# told on stderr with the file's name, and Length then shows what the file
# really holds.
#
# usage: stream_endings.sh QXC QXRT WORKDIR
set -u
qxc=$1 qxrt=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

"$qxc" build "$here/stream_endings.qx" --dev . > build.log 2>&1 || { cat build.log; fail "qxc build"; }
run() {
  echo "$1" > mode.txt
  rm -f trace.log text.txt data.bin kept.bin full.bin
  timeout 60 ${QX_I386_LAUNCHER-} "$qxrt" > stdout.log 2> stderr.log
}

for mode in end quit unhandled; do
  run $mode
  status=$?
  want=0
  [ $mode = unhandled ] && want=1
  [ $status -eq $want ] || { cat stderr.log; fail "$mode: status $status, not $want"; }
  printf 'kept at the %s\r\n' $mode | cmp -s - text.txt || fail "$mode: text.txt holds '$(cat -A text.txt 2>/dev/null)'"
  printf 'ABCD!' | cmp -s - data.bin || fail "$mode: data.bin holds '$(cat -A data.bin 2>/dev/null)'"
  printf '%s' $mode | cmp -s - kept.bin || fail "$mode: kept.bin holds '$(cat -A kept.bin 2>/dev/null)'"
done

# 75,000 longs (300,000 bytes) into a file limited to 100 KB.
echo full > mode.txt
rm -f trace.log
(trap '' XFSZ; ulimit -f 100; exec timeout 60 ${QX_I386_LAUNCHER-} "$qxrt" > stdout.log 2> stderr.log) ||
  { cat stderr.log; fail "full: status $?"; }
size=$(stat -c %s full.bin)
[ "$size" -eq 102400 ] || fail "full: the file holds $size bytes, not the 102400 the limit allows"
printf 'written: position 300000 length 300000\nflushed: position 300000 length 102400\n' | cmp -s - trace.log ||
  { cat trace.log; fail "full: trace.log differs"; }
path="$work/full.bin"
printf 'QX: 28672 bytes could not be written to %s: File too large.\nQX: 197600 bytes in all could not be written to %s.\n' \
  "$path" "$path" | cmp -s - stderr.log || { cat stderr.log; fail "full: the refused bytes are not told on stderr"; }
echo "ok: stream_endings"
