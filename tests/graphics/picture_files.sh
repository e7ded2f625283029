#!/usr/bin/env bash
# picture_files.qx in a project with two pictures (white left half, blue
# right half; the first transparent), run in a folder of picture files made
# here: one green image in each format, a BMP without "BM", a BMP cut short
# and a text file named .png. The trace must match picture_files.expected.
#
# usage: picture_files.sh QXC QXRT WORKDIR
set -u
qxc=$1 qxrt=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
convert -size 4x2 xc:'rgb(0,0,255)' -fill white -draw 'rectangle 0,0 1,1' -type TrueColor BMP3:half.bmp
for f in bmp png jpg gif xpm; do
  kind=$f; [ $f = bmp ] && kind=BMP3
  convert -size 6x5 xc:'rgb(0,255,0)' -type TrueColor "$kind:green.$f" || { echo "FAIL: convert $f"; exit 1; }
done
printf 'XM this is no bitmap at all, but long enough to hold a header........' > x.BMP
head -c 60 green.bmp > short.bmp
echo "not an image" > text.png
cat > pictures.qxp <<PROJECT
Source = $here/picture_files.qx
Picture = half.bmp; 1
Picture = half.bmp
PROJECT
"$qxc" build pictures.qxp --dev . || { echo "FAIL: qxc build"; exit 1; }
rm -f trace.log
timeout 60 ${QX_I386_LAUNCHER-} "$qxrt" > stdout.log 2> stderr.log; status=$?
[ $status -eq 0 ] || { echo "FAIL: the runtime ended with status $status"; cat stderr.log; exit 1; }
diff "$here/picture_files.expected" trace.log || { echo "FAIL: trace.log differs"; exit 1; }
for f in x.BMP short.bmp text.png missing.png; do
  grep -q "picture file .*$f cannot be read" stderr.log || { echo "FAIL: no reason given for $f"; cat stderr.log; exit 1; }
done
echo "ok: picture_files"
