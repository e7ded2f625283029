#!/usr/bin/env bash
# The window start-up benchmark: from process start to the first painted
# window, for a compiled program whose window holds 40 controls (push
# buttons, check boxes, static texts and edit fields in turn), against an
# FLTK program in C++ building the same 40 widgets, in the same run, best of
# several alternating rounds. Each program quits when its window has been
# painted once, so the time is that of its whole run. Memory per control
# is the growth of the peak resident size from 40 to 400 controls, divided
# by 360, for both.
#
# usage: window_startup [BIN_DIR]   (installed as build/bin/bench/window_startup)
set -u
source "$(cd "$(dirname "$0")/../../.." && pwd)/scripts/lib/bench.sh"
qx_bench_setup "$@"
rounds=5

# A window of $1 controls that quits once it has been painted.
program() {
  local n=$1 k x y kind
  printf 'Window Startup\n  Title = "Startup"\n  Width = 1000\n  Height = 740\n'
  for ((k = 0; k < n; k++)); do
    x=$((10 + (k % 10) * 98)) y=$((10 + (k / 10) * 18))
    case $((k % 4)) in
      0) kind="PushButton Caption" ;;
      1) kind="CheckBox Caption" ;;
      2) kind="StaticText Text" ;;
      *) kind="EditField Text" ;;
    esac
    printf '  Control C%d As %s\n    Left = %d\n    Top = %d\n    Width = 95\n    Height = 17\n    %s = "C%d"\n  End Control\n' \
      $((k + 1)) "${kind% *}" $x $y "${kind#* }" $((k + 1))
  done
  # The window's Paint comes before its controls are drawn: a timer that
  # runs from the start quits at its first tick after the Paint, once the
  # whole window has been painted.
  printf '  Control Done As Timer\n    Mode = 2\n    Period = 1\n    Event Action()\n      If Painted Then Quit\n    End Event\n  End Control\n'
  printf '  Dim Painted As Boolean\n  Event Paint(g As Graphics)\n    Painted = True\n  End Event\nEnd Window\n'
}

for n in 40 400; do
  program $n > "$work/startup$n.qx"
  "$bin/qxc" build "$work/startup$n.qx" -o "$work/startup$n" || { echo "window_startup: qxc build failed"; exit 1; }
done

# Peak resident kilobytes of the command.
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }

best_ours=999999 best_fltk=999999
for ((i = 0; i < rounds; i++)); do
  t=$(qx_timed $launcher "$work/startup40") || exit 1
  ((t < best_ours)) && best_ours=$t
  t=$(qx_timed $launcher "$bin/window_startup_baseline" 40) || exit 1
  ((t < best_fltk)) && best_fltk=$t
done
ratio=$(awk -v a=$best_ours -v b=$best_fltk 'BEGIN { printf "%.2f", a / b }')
printf '%-58s %9d ms   %-16s %9d ms   ratio %sx\n' "Window of 40 controls: start to first paint" \
  $best_ours "FLTK C++" $best_fltk "$ratio"

m40=$(peak $launcher "$work/startup40") m400=$(peak $launcher "$work/startup400")
f40=$(peak $launcher "$bin/window_startup_baseline" 40) f400=$(peak $launcher "$bin/window_startup_baseline" 400)
awk -v a=$m40 -v b=$m400 -v c=$f40 -v d=$f400 'BEGIN {
  printf "%-58s %9.2f KB   %-16s %9.2f KB   ratio %.2fx\n", "Memory per control (peak RSS, 40 to 400 controls)",
    (b - a) / 360, "FLTK C++", (d - c) / 360, ((d - c) > 0 ? (b - a) / (d - c) : 0)
  printf "  -> peak RSS: %d KB with 40 controls, %d KB with 400; FLTK %d KB and %d KB\n", a, b, c, d
}'
