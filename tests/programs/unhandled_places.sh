#!/usr/bin/env bash
# Exceptions that no handler takes name where they were raised and the
# chain of compiled callers, from the image's line table: one program per
# case in places/, each run by the bare runtime and its stderr compared
# exactly. The same program built without the line table still runs and
# reports the class alone, and its code has the same instructions.
#
# usage: unhandled_places.sh QXC QXRT WORKDIR
set -u
qxc=$1 qxrt=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)/places
rm -rf "$work" && mkdir -p "$work" || exit 1
fail=0

# check NAME FLAGS EXPECTED-STDERR-LINES...
check() {
  local name=$1 flags=$2
  shift 2
  local dir="$work/$name${flags// /}"
  mkdir -p "$dir"
  # shellcheck disable=SC2086
  if ! "$qxc" build "$here/$name.qx" $flags --dev "$dir" 2> "$dir/build.log"; then
    echo "FAIL $name: qxc build"; cat "$dir/build.log"; fail=1; return
  fi
  (cd "$dir" && timeout 60 ${QX_I386_LAUNCHER-} "$qxrt" > stdout.log 2> stderr.log)
  local status=$?
  printf '%s\n' "$@" > "$dir/want.stderr"
  if [ $status -ne 1 ]; then
    echo "FAIL $name $flags: status $status, not 1"; fail=1
  elif ! cmp -s "$dir/want.stderr" "$dir/stderr.log"; then
    echo "FAIL $name $flags: stderr differs:"; diff "$dir/want.stderr" "$dir/stderr.log"; fail=1
  else
    echo "ok: $name $flags"
  fi
}

head1='An exception of class OutOfBoundsException was not handled.'
head2='The application must shut down.'

check module_function "" "$head1" "$head2" \
  'Raised in Main.Fail (module_function.qx:3)' \
  'Called from Main.Main (module_function.qx:6)'
check module_function "--no-line-table" "$head1" "$head2"
check method "" 'An exception of class NilObjectException was not handled.' "$head2" \
  'Raised in Account.OwnerName (method.qx:5)' \
  'Called from Main.Main (method.qx:11)'
check destructor "" 'An exception of class RuntimeException was not handled.' "$head2" \
  'Raised in Thing.Destructor (destructor.qx:3)' \
  'Called from Main.Drop (destructor.qx:9)' \
  'Called from Main.Main (destructor.qx:12)'
check thread "" "$head1" "$head2" \
  'Raised in Worker.Check (thread.qx:6)' \
  'Called from Worker.Run (thread.qx:3)'
check message "" 'An exception of class RuntimeException was not handled.' "$head2" \
  'the disk is full' \
  'Raised in Main.Main (message.qx:5)'
# 32 callers are kept: the innermost, 31 of its callers, then "...".
deep=('Raised in Main.Down (deep.qx:3)')
for i in $(seq 1 31); do deep+=('Called from Main.Down (deep.qx:4)'); done
check deep "" "$head1" "$head2" "${deep[@]}" '...'

# The table costs the code nothing: the same instructions, with or without
# it (the marks are labels; label numbers and data offsets may differ).
instructions() {
  sed -n '/^\t\.text$/,/^\t\.data$/p' "$1" | grep -v '^\.L[0-9]*:$' | sed 's/\.L[0-9]*/.L/g'
}
for flags in "" "--no-line-table"; do
  "$qxc" compile "$here/deep.qx" $flags -o "$work/deep$flags.s" || fail=1
done
if ! cmp -s <(instructions "$work/deep.s") <(instructions "$work/deep--no-line-table.s") ||
   [ "$(instructions "$work/deep.s" | grep -c call)" -lt 3 ]; then
  echo "FAIL: the line table changed the instructions"; fail=1
fi

[ $fail -eq 0 ] && echo "PASS: unhandled exceptions name their places"
exit $fail
