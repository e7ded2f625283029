#!/usr/bin/env bash
# Runs scripts/control-screenshots into the work folder and checks that it
# made a picture of each control kind in which the control shows: enough
# pixels that are not the window's face colour, and the colours the
# gallery gives the shapes and the progress bar.
#
# usage: control_screenshots.sh QXC README.md WORKDIR
set -u
qxc=$1 readme=$2 work=$3
root=$(dirname "$readme")
build=$(cd "$(dirname "$qxc")/.." && pwd)
rm -rf "$work" && mkdir -p "$work" || exit 1
bash "$root/scripts/control-screenshots" --out "$work/shots" "$build" > "$work/script.log" 2>&1 ||
  { echo "FAIL: the screenshot script failed"; cat "$work/script.log"; exit 1; }
# Pixels of the colour in a picture; with "!" before it, pixels of any other.
count() {
  local file=$1 colour=${2#!} n
  n=$(convert "$file" -fill black +opaque "$colour" -fill white -opaque "$colour" \
    -format '%[fx:int(mean*w*h+0.5)]' info:)
  if [ "${2:0:1}" = "!" ]; then echo $(( $(identify -format '%w*%h' "$file") - n )); else echo "$n"; fi
}
face='srgb(192,192,192)'
fail=0
#    kind            colour               at least
while read -r kind colour least; do
  file=$work/shots/$kind.png
  [ -f "$file" ] || { echo "FAIL: no picture of $kind"; fail=1; continue; }
  n=$(count "$file" "$colour")
  [ "$n" -ge "$least" ] || { echo "FAIL: $kind shows $n pixels of $colour, wants $least"; fail=1; }
done <<EOF_TABLE
PushButton      !$face               200
CheckBox        !$face               200
RadioButton     !$face               300
GroupBox        !$face               500
StaticText      !$face               300
EditField       !$face               2000
StyledEditField !$face               12000
PopupMenu       !$face               1500
Listbox         !$face               10000
Slider          !$face               300
ScrollBar       !$face               800
TabPanel        !$face               800
ProgressBar     srgb(0,0,128)        1000
Line            srgb(0,0,255)        150
Rectangle       srgb(224,224,224)    4000
Oval            srgb(255,255,0)      3000
RoundRectangle  srgb(153,204,255)    5000
MessageDialog   srgb(224,176,0)      150
FontChooser     srgb(0,0,128)        300
ContextualMenu  !$face               300
EOF_TABLE
[ $fail = 0 ] || exit 1
echo "PASS: a picture of each control kind, showing the control"
