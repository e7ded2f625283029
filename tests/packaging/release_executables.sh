#!/usr/bin/env bash
# Release executables: `qxc build -o` attaches the stripped runtime and
# `--debug` the one with its debug information, and both run; `--bundle DIR`
# puts the executable and the non-base libraries it needs (in DIR/lib) into
# DIR, and that folder runs in a minimal system built here: a root holding
# only the base libraries (toolchain/base_libraries.def), the dynamic loader
# and the display's fonts, entered with chroot. The plain executable fails
# there, which shows that the root lacks what the bundle brings.
#
# usage: release_executables.sh QXC SOURCE_DIR WORKDIR
set -u
qxc=$1 src=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
launcher=${QX_I386_LAUNCHER-}
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

# Does the ELF file have a section of that name?
has_section() { readelf -S -W "$1" | grep -q " $2 "; }

# Runs an executable in the current folder and expects its trace.
runs() {
  rm -f trace.log
  timeout 60 $launcher "$@" > stdout.log 2> stderr.log || { cat stderr.log; return 1; }
  [ "$(cat trace.log 2>/dev/null)" = painted ] || { echo "trace: $(cat trace.log 2>/dev/null)"; return 1; }
}

"$qxc" build "$here/shown.qx" -o shown || fail "qxc build -o"
"$qxc" build "$here/shown.qx" -o shown-debug --debug || fail "qxc build --debug"
for s in .symtab .debug_info; do
  ! has_section shown $s || fail "the release executable keeps $s"
  has_section shown-debug $s || fail "the --debug executable has no $s"
done
runs ./shown || fail "the release executable did not run"
runs ./shown-debug || fail "the --debug executable did not run"
echo "release $(stat -c %s shown) bytes, debug $(stat -c %s shown-debug) bytes"

# Wrong uses are refused (status 2, a message), and nothing is made.
for args in "-o x --bundle b" "--dev d --bundle b" "--bundle"; do
  # shellcheck disable=SC2086
  "$qxc" build "$here/shown.qx" $args 2> err.log
  status=$?
  [ $status -eq 2 ] && [ -s err.log ] || fail "qxc build $args: status $status, $(cat err.log)"
  [ ! -e b ] && [ ! -e x ] && [ ! -e d ] || fail "qxc build $args made files"
done

"$qxc" build "$here/shown.qx" --bundle bundle || fail "qxc build --bundle"
[ -x bundle/shown ] || fail "no bundle/shown"
! has_section bundle/shown .symtab || fail "the bundled executable is not stripped"
mapfile -t base < <(sed -n 's/^QX_BASE_LIBRARY("\(.*\)")$/\1/p' "$src/toolchain/base_libraries.def")
[ ${#base[@]} -gt 10 ] || fail "no base libraries read from base_libraries.def"
[ -f bundle/lib/libfltk.so.1.3 ] || fail "the bundle lacks the toolkit: $(ls bundle/lib)"
for b in "${base[@]}"; do [ ! -e "bundle/lib/$b" ] || fail "the bundle holds the base library $b"; done
echo "bundle: $(ls bundle/lib | tr '\n' ' ')"

# The minimal system: the base libraries where the loader looks, fonts and
# the X locale data of the display, an empty /tmp.
root=$work/root
libdir=$root/usr/lib/i386-linux-gnu
mkdir -p "$libdir" "$root/lib" "$root/tmp" "$root/etc" "$root/usr/share/fonts" "$root/usr/share/X11" || exit 1
chmod 1777 "$root/tmp"
for b in "${base[@]}"; do
  f=$(ls /lib/i386-linux-gnu/"$b" /usr/lib/i386-linux-gnu/"$b" 2>/dev/null | head -n 1)
  [ -n "$f" ] || fail "base library $b is not installed here"
  cp -L "$f" "$libdir/$b"
done
ln -s ../usr/lib/i386-linux-gnu/ld-linux.so.2 "$root/lib/ld-linux.so.2"
cp -a /etc/fonts "$root/etc/"
cp -a /usr/share/fonts/truetype "$root/usr/share/fonts/"
cp -a /usr/share/X11/locale "$root/usr/share/X11/"
cp -a bundle "$root/app"
mkdir "$root/plain" && cp shown "$root/plain/shown"
launch=()
if [ -n "$launcher" ]; then cp "$launcher" "$root/launcher" && launch=(/launcher); fi
enter=(chroot "$root")
[ "$(id -u)" = 0 ] || enter=(unshare -r chroot "$root")

# Runs a program of the minimal system there (its folder: /, where trace.log goes).
inside() {
  rm -f "$root/trace.log"
  env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DISPLAY="$DISPLAY" HOME=/tmp timeout 60 "${enter[@]}" "${launch[@]}" "$@"
}
inside /plain/shown > plain.log 2>&1 && fail "the plain executable ran without the toolkit in the minimal system"
grep -q 'libfltk' plain.log || fail "the plain executable failed for another reason: $(cat plain.log)"
inside /app/shown > stdout.log 2> stderr.log || fail "the bundle did not run in the minimal system: $(cat stderr.log)"
[ "$(cat "$root/trace.log" 2>/dev/null)" = painted ] || fail "the bundle ran but did not paint: $(cat stderr.log)"
echo "PASS: stripped by default, --debug keeps debug information, the bundle runs in a minimal system"
