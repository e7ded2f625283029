#!/usr/bin/env bash
# The bundled sample savegame is what its generator makes: regenerates it
# into WORKDIR and compares the bytes.
#
# usage: sample_is_generated.sh SOURCE_DIR WORKDIR
set -u
src=$1 work=$2
rm -rf "$work" && mkdir -p "$work" || exit 1
python3 "$src/app/tools/savegame.py" sample "$work/persist.dat" || { echo "FAIL: generator"; exit 1; }
cmp "$work/persist.dat" "$src/app/samples/persist.dat" || {
  echo "FAIL: app/samples/persist.dat differs from what app/tools/savegame.py makes"; exit 1; }
echo "PASS: the sample savegame matches its generator"
