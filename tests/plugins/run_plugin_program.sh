#!/usr/bin/env bash
# Runs an end-to-end program that uses plug-ins: writes a project beside the
# work folder that names the program and the built plug-in libraries, then
# hands the project to the programs suite's runner (build, run, compare
# trace.log with NAME.expected).
#
# usage: run_plugin_program.sh QXC QXRT NAME.qx NAME.expected WORKDIR PLUGIN.so...
set -u
qxc=$1 qxrt=$2 source=$3 expected=$4 work=$5
shift 5
mkdir -p "$(dirname "$work")" || exit 1
project="$work.qxp"
{
  echo "Source = $source"
  for p in "$@"; do echo "Plugin = $p"; done
} > "$project"
here=$(cd "$(dirname "$0")" && pwd)
exec bash "$here/../programs/run_program.sh" "$qxc" "$qxrt" "$project" "$expected" "$work"
