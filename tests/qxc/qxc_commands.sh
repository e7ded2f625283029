#!/usr/bin/env bash
# The qxc command line: --version (one version for qxc and qxrt), help,
# check --json, run (status passed back, the current folder kept), and a
# qxc that finds its runtime and plug-ins from where it lies: beside it or,
# installed, in ../lib/qx.
#
# usage: qxc_commands.sh BIN_DIR SOURCE_DIR WORKDIR
set -u
bin=$1 src=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail=0
no() { echo "FAIL: $*"; fail=1; }

# One version: the file VERSION, told by both programs.
version=$(head -n 1 "$src/VERSION")
[ "$("$bin/qxc" --version)" = "qxc $version" ] || no "qxc --version: $("$bin/qxc" --version)"
[ "$(${QX_I386_LAUNCHER-} "$bin/qxrt" --version)" = "qxrt $version" ] || no "qxrt --version"

# help: every command, and each command's options one per line.
"$bin/qxc" help > help.txt || no "qxc help failed"
for c in build run check compile link entry-points; do
  grep -q "^usage: qxc $c " help.txt || no "qxc help lists no '$c'"
done
"$bin/qxc" help build > help-build.txt || no "qxc help build failed"
for o in -o --dev --runtime --plugin --debug --no-line-table --no-stack-check -O0 --keep-asm; do
  grep -q -- "^    $o " help-build.txt || no "qxc help build lists no $o"
done
"$bin/qxc" help nosuch 2> err.txt && no "qxc help nosuch succeeded"
"$bin/qxc" build --frobnicate x.qx -o x 2> err.txt && no "an unknown option was accepted"
grep -q "unknown option --frobnicate" err.txt || no "no message for an unknown option: $(cat err.txt)"

# check: three errors, three records; a good program, none.
"$bin/qxc" check --json "$here/three_errors.qx" > check.json && no "qxc check passed a program with errors"
python3 - check.json <<'PY' || fail=1
import json, sys
records = json.load(open(sys.argv[1]))
lines = [r["line"] for r in records]
ok = len(records) == 3 and lines == [6, 7, 8] and all(
    r["file"].endswith("three_errors.qx") and r["severity"] == "error" and r["column"] > 0 and r["message"]
    for r in records)
if not ok:
    print("FAIL: qxc check --json gave", records)
sys.exit(0 if ok else 1)
PY
"$bin/qxc" check "$here/three_errors.qx" 2> check.txt
[ "$(wc -l < check.txt)" -eq 3 ] || no "qxc check printed $(wc -l < check.txt) lines, not 3"
[ "$("$bin/qxc" check --json "$here/run_ok.qx")" = "[]" ] || no "qxc check --json of a good program"

# run: the program's status comes back; it runs in the current folder.
mkdir -p runs && cd runs || exit 1
"$bin/qxc" run "$here/run_ok.qx"; status=$?
[ $status -eq 0 ] || no "qxc run of a program that ends normally: status $status"
[ "$(cat trace.log 2>/dev/null)" = "ran" ] || no "qxc run: no trace.log in the current folder"
"$bin/qxc" run "$here/run_fails.qx" 2> fails.err; status=$?
[ $status -eq 1 ] || no "qxc run of a program that fails: status $status, not 1"
grep -q "OutOfBoundsException was not handled" fails.err || no "qxc run: the program's stderr is missing"
cd "$work" || exit 1

# An installation: PREFIX/bin/qxc, PREFIX/lib/qx/qxrt and the plug-in.
mkdir -p prefix/bin prefix/lib/qx
cp "$bin/qxc" prefix/bin/ && cp "$bin/qxrt" "$bin/mavrol.so" prefix/lib/qx/ || exit 1
prefix/bin/qxc build "$here/run_ok.qx" --plugin mavrol.so -o installed || no "the installed qxc cannot build"
prefix/bin/qxc entry-points > entries.txt || no "the installed qxc finds no runtime for entry-points"
grep -qx "runtimeExceptionStackGetter implemented (beyond the table)" entries.txt ||
  no "entry-points does not list RuntimeException.Stack's getter"
(./installed; [ $? -eq 0 ]) || no "the program built by the installed qxc does not run"
# A qxc without its runtime says where it looked.
mkdir -p alone && cp "$bin/qxc" alone/ || exit 1
alone/qxc build "$here/run_ok.qx" -o x 2> alone.err && no "a qxc without a runtime built a program"
grep -q "no runtime at .*alone/qxrt" alone.err || no "the missing runtime is not named: $(cat alone.err)"

[ $fail -eq 0 ] && echo "PASS: qxc --version, help, check, run and its runtime's place"
exit $fail
