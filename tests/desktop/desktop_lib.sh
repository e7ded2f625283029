# Helpers of the desktop tests: a program built and run with a stand-in
# xdg-open first on PATH that logs how it was called, one line per call:
# the argument count, "|", the first argument.

# Builds $here/$1 into ./program in the fresh folder $work and runs it
# without a display; OPEN_LOG is $work/opened.log. Ends the test on failure.
desktop_run() {
  local source=$1 launcher=${QX_I386_LAUNCHER-} status
  rm -rf "$work" && mkdir -p "$work/path" && cd "$work" || exit 1
  "$qxc" build "$here/$source" -o program || { echo "FAIL: qxc build"; exit 1; }
  cat > path/xdg-open <<'STANDIN'
#!/bin/sh
printf '%s|%s\n' "$#" "$1" >> "$OPEN_LOG"
STANDIN
  chmod +x path/xdg-open
  export OPEN_LOG=$work/opened.log
  PATH="$work/path:$PATH" DISPLAY= timeout 60 $launcher ./program > stdout.log 2> stderr.log
  status=$?
  [ $status -eq 0 ] || { echo "FAIL: exit status $status"; cat stderr.log; exit 1; }
}

# Waits for the calls listed in the file $1 (in any order), then a little
# longer for late, unexpected ones, and compares.
desktop_expect_opened() {
  local want=$1 n i
  n=$(wc -l < "$want")
  for i in $(seq 1 40); do
    [ -f opened.log ] && [ "$(wc -l < opened.log)" -ge "$n" ] && break
    sleep 0.25
  done
  sleep 0.5
  sort "$want" > want.sorted; sort opened.log > got.sorted 2>/dev/null
  cmp -s want.sorted got.sorted || { echo "FAIL: the opener saw:"; cat opened.log; echo "expected:"; cat "$want"; exit 1; }
}
