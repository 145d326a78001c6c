#!/usr/bin/env bash
# cmake --install of the build: into a prefix whose path holds spaces,
# Japanese characters and the characters that a desktop entry's command
# must escape, then again over itself, then through DESTDIR; each time
# exactly the expected files. The installed desktop entry and metadata pass
# their validators, and the installed program, started from there on a
# private X server, gives its window the class that the entry names and the
# installed icon, at every size a window icon has. Started by the desktop
# through its entry (gtk-launch), with another quorvane first on PATH, the
# prefix's own program runs.
#
#   install_prefix.sh BUILD_DIR EXPECTED_FILES
set -euo pipefail
build=$1
expected=$2
source "$(dirname "$0")/../gui/lib.sh"

gui_start_xvfb
prefix="$gui_tmp/Quorvane prefix/価格 チャート/\"\$x\" \`y"

listing() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort); }

install_into() {
  local what=$1
  shift
  "$@" >"$gui_tmp/install.log" 2>&1 || {
    cat "$gui_tmp/install.log" >&2
    gui_fail "the $what install failed"
  }
}

for round in first second; do
  install_into "$round" cmake --install "$build" --prefix "$prefix"
  listing "$prefix" | diff -u "$expected" - || gui_fail "the $round install holds other files"
done

stage="$gui_tmp/stage"
install_into DESTDIR env DESTDIR="$stage" cmake --install "$build" --prefix /usr
[ "$(ls -A "$stage")" = usr ] || gui_fail "DESTDIR holds more than usr: $(ls -A "$stage")"
listing "$stage/usr" | diff -u "$expected" - || gui_fail "the DESTDIR install holds other files"

entry=$(ls "$prefix"/share/applications/*.desktop)
id=$(basename "$entry" .desktop)
desktop-file-validate "$entry" || gui_fail "desktop-file-validate refused $entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
  gui_fail "appstreamcli refused the metadata"
grep -qx "Icon=$id" "$entry" || gui_fail "the desktop entry names another icon"
grep -qx "StartupWMClass=$id" "$entry" || gui_fail "the desktop entry names another window class"

gui_start_program "$prefix/bin/quorvane"
class=$(xprop -id "$gui_wid" WM_CLASS)
[ "$class" = "WM_CLASS(STRING) = \"$id\", \"$id\"" ] ||
  gui_fail "the window's class is not the desktop entry's $id: $class"
icon=$(xprop -id "$gui_wid" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
[ "$icon" = "Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) " ] ||
  gui_fail "the window does not show the installed icon: ${icon:-none}"
gui_menu "$gui_wid" alt+f x
gui_wait_exit

# The desktop finds the entry through XDG_DATA_DIRS; the prefix's bin is not
# on PATH, and the quorvane that is would leave a mark.
decoy="$gui_tmp/decoy"
mkdir -p "$decoy"
printf '#!/bin/sh\ntouch "%s/ran"\n' "$decoy" >"$decoy/quorvane"
chmod +x "$decoy/quorvane"
env PATH="$decoy:/usr/bin:/bin" XDG_DATA_HOME="$gui_tmp/no-home" XDG_DATA_DIRS="$prefix/share" \
  gtk-launch "$id" >"$gui_tmp/launch.log" 2>&1 || {
  cat "$gui_tmp/launch.log" >&2
  gui_fail "gtk-launch could not start $id"
}
gui_wid=$(timeout "$gui_timeout" xdotool search --sync --onlyvisible --name '^Quorvane$' |
  head -n 1) || true
[ -n "$gui_wid" ] || {
  cat "$gui_tmp/launch.log" >&2
  gui_fail "the desktop entry started no window named Quorvane"
}
[ ! -e "$decoy/ran" ] || gui_fail "the desktop entry started the quorvane on PATH"
gui_pid=$(xdotool getwindowpid "$gui_wid")
launched=$(readlink "/proc/$gui_pid/exe")
[ "$launched" = "$prefix/bin/quorvane" ] || gui_fail "the desktop entry started $launched"
# Not a child of this shell: its end is watched, not waited for.
gui_window_pid=$gui_pid gui_menu "$gui_wid" alt+f x
gui_poll "$gui_timeout" bash -c "! kill -0 $gui_pid" || gui_fail "the launched program did not end"
gui_pid=""
echo "PASS: installed twice into '$prefix' and through DESTDIR; window class $id, icon $icon;" \
  "the desktop entry starts the prefix's program"
