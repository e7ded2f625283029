#!/usr/bin/env bash
# Database files as other tools see them, checked with the sqlite3 shell:
# - a program killed (kill -9) in the middle of a transaction leaves a file
#   that opens with exactly the committed rows and passes integrity_check;
# - a program that ends with changes not committed rolls them back and says
#   so on stderr;
# - text in the code page (Windows-1252, and 932, a double-byte one) is
#   stored as UTF-8 that the shell reads right, and UTF-8 text the shell
#   stored reads back in the code page.
#
# usage: database_shell.sh QXC QXRT WORKDIR
set -u
qxc=$1 qxrt=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 > /dev/null || fail "the sqlite3 shell is missing (scripts/setup installs it)"

# Killed in a transaction.
"$qxc" build "$here/killed_writer.qx" --dev killed || fail "qxc build killed_writer.qx"
(cd killed && exec ${QX_I386_LAUNCHER-} "$qxrt" > stdout.log 2> stderr.log) &
pid=$!
for i in $(seq 1 200); do [ -f killed/ready ] && break; sleep 0.1; done
[ -f killed/ready ] || { kill -9 $pid; fail "the writer never got ready"; }
kill -9 $pid
wait $pid 2> /dev/null
[ -f killed/killed.db-journal ] || fail "no journal was left by the killed transaction"
got=$(sqlite3 killed/killed.db "PRAGMA integrity_check; SELECT count(*), sum(n), min(n) FROM t;")
[ "$got" = "$(printf 'ok\n100|5050|1')" ] || fail "after kill -9: $got"

# A program that ends with a write not committed: rolled back, and said.
"$qxc" build "$here/exit_pending.qx" --dev pending || fail "qxc build exit_pending.qx"
(cd pending && timeout 60 ${QX_I386_LAUNCHER-} "$qxrt" > stdout.log 2> stderr.log) || {
  cat pending/stderr.log; fail "exit_pending: the runtime ended with status $?"
}
grep -q "^QX: changes to the database .*pending.db that were not committed are rolled back at exit.$" pending/stderr.log ||
  { cat pending/stderr.log; fail "nothing said of the dropped changes"; }
[ "$(sqlite3 pending/pending.db 'SELECT group_concat(a) FROM t')" = 1 ] || fail "the uncommitted row was kept"

# Text in two code pages: the program's bytes, the file's UTF-8.
text_case() {
  local cp=$1 bytes=$2 utf8=$3
  rm -rf "cp$cp" && mkdir "cp$cp" || return 1
  "$qxc" build "$here/code_page_text.qx" --dev "cp$cp" || fail "qxc build code_page_text.qx"
  printf "$bytes" > "cp$cp/written.txt"
  sqlite3 "cp$cp/text.db" "CREATE TABLE t (id INTEGER PRIMARY KEY, s TEXT); INSERT INTO t VALUES (2, CAST(X'$utf8' AS TEXT));"
  (cd "cp$cp" && QX_CODEPAGE=$cp timeout 60 ${QX_I386_LAUNCHER-} "$qxrt" > stdout.log 2> stderr.log) || {
    cat "cp$cp/stderr.log"; fail "code page $cp: the runtime ended with status $?"
  }
  [ "$(sqlite3 "cp$cp/text.db" "SELECT hex(s) FROM t WHERE id = 1")" = "$utf8" ] || fail "code page $cp: stored $(sqlite3 "cp$cp/text.db" "SELECT hex(s) FROM t WHERE id = 1"), not $utf8"
  [ "$(sqlite3 "cp$cp/text.db" "SELECT s FROM t WHERE id = 1")" = "$(sqlite3 "cp$cp/text.db" "SELECT s FROM t WHERE id = 2")" ] || fail "code page $cp: the shell reads the rows differently"
  cmp -s "cp$cp/written.txt" "cp$cp/theirs.bin" || fail "code page $cp: the shell's text read back as $(od -An -tx1 "cp$cp/theirs.bin")"
  cmp -s "cp$cp/written.txt" "cp$cp/ours.bin" || fail "code page $cp: our text read back as $(od -An -tx1 "cp$cp/ours.bin")"
}
# "Café €5 «ß»" in Windows-1252 and in UTF-8.
text_case 1252 'Caf\xe9 \x805 \xab\xdf\xbb' '436166C3A920E282AC3520C2ABC39FC2BB'
# "日本語 and ｶﾅ" in Shift-JIS (932): two double-byte characters, a third, then half-width kana.
text_case 932 '\x93\xfa\x96\x7b\x8c\xea and \xb6\xc5' 'E697A5E69CACE8AA9E20616E6420EFBDB6EFBE85'
echo "database_shell: all cases passed"
