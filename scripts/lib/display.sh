# Shared by the scripts: make sure an X display is available, starting a
# private Xvfb (and stopping it again) when the current one does not answer.
QX_XVFB_PID=""

qx_display_answers() {
  [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

# The server chooses its display number itself (-displayfd): it takes the
# first number whose lock it can get and writes it to us when it is ready,
# so runs started at the same moment can never share one server.
qx_ensure_display() {
  qx_display_answers && return 0
  local answer number="" i
  answer=$(mktemp) || return 1
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$answer" >/dev/null 2>&1 &
  QX_XVFB_PID=$!
  for i in $(seq 1 300); do
    number=$(head -n 1 "$answer")
    [ -n "$number" ] && break
    kill -0 "$QX_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$answer"
  if [ -n "$number" ]; then
    export DISPLAY=":$number"
    qx_display_answers && return 0
  fi
  kill "$QX_XVFB_PID" 2>/dev/null; QX_XVFB_PID=""
  echo "no X display could be started" >&2
  return 1
}

qx_stop_display() {
  [ -n "$QX_XVFB_PID" ] && kill "$QX_XVFB_PID" 2>/dev/null
  QX_XVFB_PID=""
}
