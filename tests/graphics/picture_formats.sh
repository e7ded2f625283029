#!/usr/bin/env bash
# picture_formats.qx writes pictures as PNG, JPEG and BMP and reads them
# back; its trace must match picture_formats.expected. The files are then
# looked at with ImageMagick, which knows nothing of the runtime: each is of
# the format asked for (its BMP3 is the 40-byte-header BMP), the Transparent picture's PNG has alpha 0 exactly
# at its white pixels, and the opaque one's pixels are the program's.
#
# usage: picture_formats.sh QXC QXRT WORKDIR
set -u
qxc=$1 qxrt=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
"$qxc" build "$here/picture_formats.qx" --dev . || { echo "FAIL: qxc build"; exit 1; }
timeout 60 ${QX_I386_LAUNCHER-} "$qxrt" > stdout.log 2> stderr.log; status=$?
[ $status -eq 0 ] || { echo "FAIL: the runtime ended with status $status"; cat stderr.log; exit 1; }
diff "$here/picture_formats.expected" trace.log || { echo "FAIL: trace.log differs"; exit 1; }
fail=0
#   file              format
while read -r file format; do
  got=$(identify -format '%m' "$file" 2>&1)
  [ "$got" = "$format" ] || { echo "FAIL: $file is $got, not $format"; fail=1; }
done <<EOF_TABLE
sample.png        PNG
sample.bmp        BMP3
really-bmp.png    BMP3
clear.png         PNG
fine.jpg          JPEG
coarse.jpeg       JPEG
default.jpg       JPEG
EOF_TABLE
# One pixel as "r,g,b,a" (a from 0 to 255).
pixel() {
  convert "$1" -alpha on -crop "1x1+$2+$3" +repage -depth 8 txt:- |
    sed -nE '2s/^[^(]*\(([0-9]+),([0-9]+),([0-9]+),([0-9]+)\).*/\1,\2,\3,\4/p'
}
#   file        x y  pixel
while read -r file x y want; do
  got=$(pixel "$file" "$x" "$y")
  [ "$got" = "$want" ] || { echo "FAIL: $file ($x, $y) is $got, not $want"; fail=1; }
done <<EOF_TABLE
sample.png  0 0  255,0,0,255
sample.png  3 0  255,255,255,255
sample.png  6 2  0,255,0,255
sample.png  0 2  0,0,255,255
clear.png   3 0  255,255,255,0
clear.png   2 1  255,255,255,0
clear.png   4 0  0,0,0,255
clear.png   1 1  0,0,255,255
EOF_TABLE
grep -q "cannot be saved to .*no/such/folder/x.png" stderr.log || { echo "FAIL: no reason for the missing folder"; cat stderr.log; fail=1; }
[ $fail -eq 0 ] || exit 1
echo "ok: picture_formats"
