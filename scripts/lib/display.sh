# Shared by the scripts: make sure an X display is available, starting a
# private Xvfb (and stopping it again) when the current one does not answer.
QX_XVFB_PID=""

qx_display_answers() {
  [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

qx_ensure_display() {
  qx_display_answers && return 0
  local n
  for n in $(shuf -i 90-250 -n 40); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    QX_XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    # The display must be this server's: when another run took the same
    # number a moment earlier, ours exits and the next number is tried.
    for i in $(seq 1 50); do
      kill -0 "$QX_XVFB_PID" 2>/dev/null || break
      qx_display_answers && sleep 0.2 && kill -0 "$QX_XVFB_PID" 2>/dev/null && return 0
      sleep 0.1
    done
    kill "$QX_XVFB_PID" 2>/dev/null; QX_XVFB_PID=""
  done
  echo "no X display could be started" >&2
  return 1
}

qx_stop_display() {
  [ -n "$QX_XVFB_PID" ] && kill "$QX_XVFB_PID" 2>/dev/null
  QX_XVFB_PID=""
}
