#!/usr/bin/env bash
# Runs one end-to-end test program: builds NAME.qx into development-mode
# files with qxc, runs the bare runtime on them in a scratch folder and
# compares trace.log with NAME.expected.
#
# In NAME.expected a line "@same" matches any line; all lines matched by
# "@same" must be equal to each other. A line "@dumps-equal" is no trace
# line but asks that the runtime's object reports (DebugDumpObjects, on
# stderr) be at least two and all alike: the leak check.
#
# Beside NAME.expected, NAME.status holds the exit status the program must
# end with (0 when there is none) and NAME.stderr, when present, the exact
# text it must write to stderr, and NAME.qxflags, when present, options
# for qxc build on one line (for instance --no-stack-check), and
# NAME.ulimit, when present, the limits to run it under (for instance -n 64).
#
# usage: run_program.sh QXC QXRT NAME.qx NAME.expected WORKDIR
set -u
qxc=$1 qxrt=$2 source=$3 expected=$4 work=$5

rm -rf "$work" && mkdir -p "$work" || exit 1
flags=()
[ -f "${expected%.expected}.qxflags" ] && read -r -a flags < "${expected%.expected}.qxflags"
if ! "$qxc" build "$source" "${flags[@]}" --dev "$work" --keep-asm "$work/program.s"; then
  echo "FAIL: qxc build $source"
  exit 1
fi
cd "$work" || exit 1
rm -f trace.log
limits=()
[ -f "${expected%.expected}.ulimit" ] && read -r -a limits < "${expected%.expected}.ulimit"
(
  [ ${#limits[@]} -eq 0 ] || ulimit "${limits[@]}" || exit 125
  exec timeout 60 ${QX_I386_LAUNCHER-} "$qxrt"
) > stdout.log 2> stderr.log
status=$?
want_status=0
[ -f "${expected%.expected}.status" ] && want_status=$(cat "${expected%.expected}.status")
if [ $status -ne "$want_status" ]; then
  echo "FAIL: the runtime ended with status $status, not $want_status"
  cat stderr.log
  exit 1
fi
if [ -f "${expected%.expected}.stderr" ] && ! cmp -s "${expected%.expected}.stderr" stderr.log; then
  echo "FAIL: stderr differs from ${expected%.expected}.stderr:"
  cat -A stderr.log
  exit 1
fi
touch trace.log
mapfile -t all < "$expected"
want=()
dumps=0
for line in "${all[@]}"; do
  if [ "$line" = "@dumps-equal" ]; then dumps=1; else want+=("$line"); fi
done
mapfile -t got < trace.log
fail=0
same=""
for i in "${!want[@]}"; do
  w=${want[$i]}
  g=${got[$i]-<missing>}
  if [ "$w" = "@same" ]; then
    if [ -z "$same" ]; then same=$g
    elif [ "$g" != "$same" ]; then echo "line $((i + 1)): '$g' differs from the earlier report '$same'"; fail=1; fi
  elif [ "$w" != "$g" ]; then
    echo "line $((i + 1)): expected '$w', got '$g'"
    fail=1
  fi
done
if [ ${#got[@]} -gt ${#want[@]} ]; then
  echo "extra lines from line $(( ${#want[@]} + 1 )):"
  printf '  %s\n' "${got[@]:${#want[@]}}"
  fail=1
fi
if [ $dumps -eq 1 ]; then
  # split stderr into reports, each from "QX live objects:" to "QX block allocator:"
  # (what the program writes to stderr between reports is no part of them)
  awk '/^QX live objects:/{n++; inside=1} inside{print > ("dump." n)} /^QX block allocator:/{inside=0}' stderr.log
  count=$(ls dump.* 2>/dev/null | wc -l)
  if [ "$count" -lt 2 ]; then
    echo "expected at least two object reports on stderr, found $count"; fail=1
  else
    for d in dump.*; do
      if ! cmp -s dump.1 "$d"; then
        echo "object report $d differs from the first:"; diff dump.1 "$d"; fail=1
      fi
    done
  fi
fi
if [ $fail -ne 0 ]; then
  echo "FAIL: trace.log of $source differs from $expected"
  exit 1
fi
echo "ok: $(basename "$source")"
