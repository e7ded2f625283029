#!/usr/bin/env bash
# Installing QX as a user does. First `make install`'s script into a
# staging DESTDIR: the installed qxc builds a program with no checkout in
# sight, and uninstalling leaves no file behind. Then the Debian packages
# (scripts/make-deb): their Depends name the i386 libraries; as root they
# are installed with apt-get, the README's first program is built with the
# installed /usr/bin/qxc in an empty folder outside the checkout and driven
# under the display (tests/gui/readme_first_program.sh), the savegame
# editor's menu entry, icon and starter are checked, and both packages are
# removed again. Without root, or where a qx package is installed already
# (which the test leaves alone), the packages are unpacked into a folder
# instead, and the same checks run from there.
#
# usage: package_install.sh SOURCE_DIR BUILD_DIR WORKDIR
set -u
src=$1 build=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }
outside=$(mktemp -d /tmp/qx-package-test.XXXXXX)
cleanup() { rm -rf "$outside"; }
trap cleanup EXIT
# The installed tools must find nothing of the checkout.
unset QX_SOURCE_DIR QX_BIN_DIR
path_outside=/usr/local/bin:/usr/bin:/bin

# --- make install / make uninstall, staged ---------------------------------
stage=$work/stage prefix=/opt/qx-test
DESTDIR=$stage PREFIX=$prefix BUILD=$build bash "$src/scripts/install" qx > install.log 2>&1 || fail "install: $(cat install.log)"
for f in bin/qxc lib/qx/qxrt lib/qx/qxrt-debug lib/qx/mavrol.so share/doc/qx/README.md \
    share/doc/qx/examples/hello.qx share/doc/qx/examples/contacts/contacts.qxp \
    share/doc/qx/examples/vsk-editor/vsk-editor.qxp lib/qx/install-manifest; do
  [ -f "$stage$prefix/$f" ] || fail "make install did not install $f"
done
cmp -s "$src/examples/hello.qx" <(sed -n '/^    Window HelloWindow/,/^    End Window/p' "$src/README.md" | sed 's/^    //') ||
  fail "examples/hello.qx is not the README's first program"
mkdir "$outside/staged" && cd "$outside/staged" || exit 1
PATH=$path_outside "$stage$prefix/bin/qxc" build "$stage$prefix/share/doc/qx/examples/hello.qx" -o hello ||
  fail "the staged qxc could not build the example"
readelf -S -W hello | grep -q ' .symtab ' && fail "the staged qxc did not attach the stripped runtime"
cd "$work" || exit 1
DESTDIR=$stage PREFIX=$prefix bash "$src/scripts/uninstall" qx > uninstall.log 2>&1 || fail "uninstall: $(cat uninstall.log)"
left=$(find "$stage" -type f)
[ -z "$left" ] || fail "make uninstall left files: $left"
[ ! -e "$stage$prefix/lib/qx" ] || fail "make uninstall left lib/qx"
echo "make install / uninstall: ok"

# --- the Debian packages ------------------------------------------------------
bash "$src/scripts/make-deb" "$build" "$work/deb" > make-deb.log 2>&1 || fail "make-deb: $(cat make-deb.log)"
qx_deb=$(ls "$work"/deb/qx_*_amd64.deb) && editor_deb=$(ls "$work"/deb/vsk-editor_*_i386.deb) ||
  fail "make-deb made no packages: $(ls "$work/deb")"
depends=$(dpkg-deb -f "$qx_deb" Depends)
for p in libfltk1.3:i386 libc6:i386 libx11-6:i386 libc6 binutils; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "qx does not depend on $p: $depends"
done
grep -qE '(^|, )libfltk1.3 ' <<<"$(dpkg-deb -f "$editor_deb" Depends)" || fail "vsk-editor does not depend on libfltk1.3"
dpkg-deb -c "$qx_deb" | grep -q ' ./usr/lib/qx/install-manifest$' && fail "the package holds make install's manifest"
echo "packages: $(basename "$qx_deb") $(basename "$editor_deb")"

installed_before=$(dpkg-query -W -f '${Package} ${Status}\n' qx vsk-editor 2>/dev/null | grep -c ' installed$')
if [ "$(id -u)" = 0 ] && [ "$installed_before" = 0 ]; then
  # One test run at a time installs and removes the packages.
  exec 9> /var/lock/qx-package-test.lock && flock 9
  apt=(apt-get -y -q -o DPkg::Lock::Timeout=300)
  remove() { "${apt[@]}" purge qx vsk-editor > "$work/remove.log" 2>&1; }
  trap 'remove; cleanup' EXIT
  "${apt[@]}" install "$qx_deb" "$editor_deb" > apt.log 2>&1 || fail "apt-get install: $(tail -n 20 apt.log)"
  root=""
  qxc=/usr/bin/qxc
  [ -x $qxc ] && [ "$(command -v qxc)" = $qxc ] || fail "qxc is not on the PATH after installing"
else
  root=$work/unpacked
  dpkg-deb -x "$qx_deb" "$root" && dpkg-deb -x "$editor_deb" "$root" || fail "dpkg-deb -x"
  qxc=$root/usr/bin/qxc
  echo "not root, or qx is installed here already (left as it is): the packages are unpacked into $root"
fi

# The README's first program, from an empty folder outside the checkout.
first=$outside/first
PATH=$path_outside bash "$src/tests/gui/readme_first_program.sh" "$qxc" "$src/README.md" "$first" ||
  fail "the README's first program with the installed qxc"
[ "$(stat -c %s "$first/hello")" -lt 1572864 ] || fail "hello is $(stat -c %s "$first/hello") bytes"

# The editor: its menu entry, icon, and the starter running a private copy.
entry=$root/usr/share/applications/vsk-editor.desktop
grep -qx 'Name=Vsk Saved Game Editor' "$entry" || fail "no menu entry named Vsk Saved Game Editor"
grep -qx 'Exec=vsk-editor' "$entry" && grep -qx 'Icon=vsk-editor' "$entry" || fail "the menu entry: $(cat "$entry")"
[ -x "$root/usr/bin/vsk-editor" ] || fail "no vsk-editor starter"
identify "$root/usr/share/icons/hicolor/64x64/apps/vsk-editor.png" | grep -q ' PNG 64x64 ' || fail "no 64x64 icon"
if [ -z "$root" ]; then
  home=$outside/home
  mkdir -p "$home"
  cd "$outside" || exit 1
  HOME=$home XDG_DATA_HOME= PATH=$path_outside vsk-editor > editor.log 2>&1 & pid=$!
  trap 'kill $pid 2>/dev/null; remove; cleanup' EXIT
  source "$src/tests/gui/gui_lib.sh"
  gui_wait_window '^Vsk Saved Game Editor$' > /dev/null || fail "the editor's window did not appear: $(cat editor.log)"
  kill $pid 2>/dev/null; wait $pid 2>/dev/null
  [ -x "$home/.local/share/vsk-editor/vsk-editor" ] && [ -f "$home/.local/share/vsk-editor/persist.dat" ] ||
    fail "the starter did not set up the user's folder"
  remove || fail "apt-get purge: $(cat "$work/remove.log")"
  [ ! -e /usr/bin/qxc ] && [ ! -e /usr/lib/qx ] && [ ! -e /usr/share/applications/vsk-editor.desktop ] ||
    fail "removing the packages left files"
fi
echo "PASS: make install/uninstall, packages built, installed, the first program built and run outside the checkout"
