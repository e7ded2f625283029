# Shared by the benchmark scripts that run compiled programs (installed in
# build/bin/bench): where the tools are, a display, a scratch folder, and
# the time a command takes.
source "$(dirname "${BASH_SOURCE[0]}")/display.sh"

# Sets bin (the folder of qxc and qxrt: $1, else the script's parent),
# root (the checkout), launcher (how i386 programs run), starts a display
# when none answers and makes the scratch folder $work, all undone on exit.
qx_bench_setup() {
  local here
  here=$(cd "$(dirname "$0")" && pwd)
  bin=${1:-$(cd "$here/.." && pwd)}
  root=$(cd "$bin/../.." && pwd)
  launcher=$(cat "$bin/../i386-launcher" 2>/dev/null || true)
  qx_ensure_display || exit 1
  work=$(mktemp -d)
  trap 'qx_stop_display; rm -rf "$work"' EXIT
}

# Milliseconds that the command takes; fails when the command does.
qx_timed() {
  local t0
  t0=$(date +%s%N)
  "$@" > /dev/null 2>&1 || { echo "'$*' failed" >&2; return 1; }
  echo $((($(date +%s%N) - t0) / 1000000))
}
