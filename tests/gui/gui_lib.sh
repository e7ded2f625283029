# Helpers of the GUI tests: waiting for windows, their geometry, counting
# pixels of a colour in a screen area.

# The command put before every i386 program ("" when they run directly):
# scripts/setup decides it and ctest hands it to the tests.
launcher=${QX_I386_LAUNCHER-}

# Waits up to 60 s (a loaded machine starts programs slowly) for a visible
# window whose title matches; prints its id. When the script's program ($pid)
# ends first, stops at once and says so on stderr with the program's
# stderr.log, so that a failure shows whether the program died or was slow.
gui_wait_window() {
  local title=$1 i id
  for i in $(seq 1 240); do
    id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    if [ -n "${pid-}" ] && ! kill -0 "$pid" 2>/dev/null; then
      echo "the program ended before a window titled $title appeared" >&2
      [ -s stderr.log ] && sed 's/^/  stderr: /' stderr.log >&2
      return 1
    fi
    sleep 0.25
  done
  echo "no window titled $title after 60 s (load: $(cut -d' ' -f1-3 /proc/loadavg))" >&2
  return 1
}

# Sets X, Y, WIDTH, HEIGHT of a window.
gui_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
}

# Like gui_geometry, for the client area of a window: a window with a menu
# bar is a frame whose one child window is the client area (X, Y, WIDTH and
# HEIGHT then describe that child).
gui_client_geometry() {
  gui_geometry "$1"
  local child
  child=$(xwininfo -children -id "$1" 2>/dev/null | grep -E '^ +0x[0-9a-f]+ .*[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+ +\+-?[0-9]+\+-?[0-9]+$' | head -n 1)
  [ -n "$child" ] || return 0
  read -r WIDTH HEIGHT X Y < <(sed -E 's/.* ([0-9]+)x([0-9]+)\+-?[0-9]+\+-?[0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+)$/\1 \2 \3 \4/' <<<"$child")
}

# Pixels of the colour (e.g. 'rgb(0,0,0)') inside WxH+X+Y of a screenshot.
gui_count() {
  local shot=$1 area=$2 colour=$3
  convert "$shot" -crop "$area" +repage -fill black +opaque "$colour" -fill white -opaque "$colour" \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Pixels darker than mid grey inside the area: text and frames.
gui_count_dark() {
  local shot=$1 area=$2
  convert "$shot" -crop "$area" +repage -colorspace Gray -threshold 50% -negate \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Waits up to 20 s for the program with that process id to end with status
# 0 and drops the EXIT trap that would stop it; ends the test otherwise
# (with the program's stderr.log when its status is not 0).
gui_wait_clean_exit() {
  gui_expect_clean_exit "$1" || exit 1
  trap - EXIT
}

# Builds $here/NAME.qx into ./program in a fresh $work; the caller has set
# qxc, work and here. Ends the test on failure.
gui_build_program() {
  rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
  "$qxc" build "$here/$1.qx" -o program || { echo "FAIL: qxc build"; exit 1; }
}

# Waits up to 10 s for ./trace.log to hold at least n lines.
gui_trace_lines() {
  local i
  for i in $(seq 1 40); do
    [ -f trace.log ] && [ "$(wc -l < trace.log)" -ge "$1" ] && return 0
    sleep 0.25
  done
  return 1
}

# Waits up to 20 s for the program of pid to end; fails (with its trace or
# its stderr.log) when it does not, or ends with a status other than 0.
gui_expect_clean_exit() {
  local pid=$1 i status
  for i in $(seq 1 80); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
  if kill -0 "$pid" 2>/dev/null; then echo "FAIL: the program did not end"; cat trace.log; return 1; fi
  wait "$pid"; status=$?
  [ $status -eq 0 ] || { echo "FAIL: exit status $status"; cat stderr.log; return 1; }
}

# The runs of pixel rows holding something darker than mid grey inside
# WxH+X+Y of a screenshot (lines of text, for instance): one "first last"
# line per run, rows counted from the top of the area.
gui_dark_rows() {
  local shot=$1 area=$2 h
  h=${area#*x}; h=${h%%+*}
  convert "$shot" -crop "$area" +repage -colorspace Gray -threshold 50% -negate -scale "1x${h}!" txt:- |
    awk -F'[,:()]' 'NR > 1 { dark = ($4 + 0 > 0); y = $2 + 0
        if (dark && start < 0) start = y
        if (!dark && start >= 0) { print start, y - 1; start = -1 } }
      BEGIN { start = -1 } END { if (start >= 0) print start, y }'
}
