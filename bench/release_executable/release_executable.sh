#!/usr/bin/env bash
# The release executable benchmark: the README's first program (its window
# and button) built as a release executable (stripped runtime, the default
# of `qxc build -o`) and with --debug (the runtime with its debug
# information, as every executable was built before), side by side: their
# sizes, and the time from process start to the first painted window, best
# of several alternating rounds in the same run. Each program quits at the
# first timer tick after its window's Paint, so the time is its whole run.
#
# usage: release_executable [BIN_DIR]   (installed as build/bin/bench/release_executable)
set -u
source "$(cd "$(dirname "$0")/../../.." && pwd)/scripts/lib/bench.sh"
qx_bench_setup "$@"
rounds=11

# The README's first program, with a timer that quits once it is painted.
sed -n '/^    Window HelloWindow/,/^    End Window/p' "$root/README.md" | sed 's/^    //' |
  sed '$d' > "$work/hello.qx"
cat >> "$work/hello.qx" <<'QX'
  Control Done As Timer
    Mode = 2
    Period = 1
    Event Action()
      If Painted Then Quit
    End Event
  End Control
  Dim Painted As Boolean
  Event Paint(g As Graphics)
    Painted = True
  End Event
End Window
QX
"$bin/qxc" build "$work/hello.qx" -o "$work/release" || { echo "release_executable: qxc build failed"; exit 1; }
"$bin/qxc" build "$work/hello.qx" -o "$work/debug" --debug || { echo "release_executable: qxc build --debug failed"; exit 1; }

size_r=$(stat -c %s "$work/release") size_d=$(stat -c %s "$work/debug")
awk -v r=$size_r -v d=$size_d 'BEGIN {
  printf "%-58s %9.2f MB   %-16s %9.2f MB   ratio %.2fx\n", "Hello-world executable size: release (stripped)",
    r / 1048576, "--debug", d / 1048576, r / d }'

best_r=999999 best_d=999999
# Each round runs both, the one first that went second before.
for ((i = 0; i < rounds; i++)); do
  for kind in $( ((i % 2)) && echo "debug release" || echo "release debug"); do
    t=$(qx_timed $launcher "$work/$kind") || exit 1
    if [ $kind = release ]; then ((t < best_r)) && best_r=$t; else ((t < best_d)) && best_d=$t; fi
  done
done
awk -v r=$best_r -v d=$best_d 'BEGIN {
  printf "%-58s %9d ms   %-16s %9d ms   ratio %.2fx\n", "Hello-world: start to first paint, release (stripped)",
    r, "--debug", d, r / d }'
