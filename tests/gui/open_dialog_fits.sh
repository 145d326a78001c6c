#!/usr/bin/env bash
# The open dialog fits the screen it opens on. On a screen with room it
# has the size GTK gives it; on a laptop's 1366 x 768 and on 1024 x 768 it
# is no larger than the screen less a window frame (16 x 39, the frame the
# layer counts for a window), and all of it is on the screen, its buttons
# included.
#
#   open_dialog_fits.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/lib.sh"

# dialog_on SCREEN: the program on a screen of that size; prints the open
# dialog's position and size, "X Y WIDTH HEIGHT".
dialog_on() (
  gui_start_xvfb "$1"
  gui_start_program "$program" >&2
  gui_open_dialog >&2
  # The chooser sizes itself once it shows: the size it settles on.
  geometry() {
    xwininfo -id "$gui_dialog" |
      awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
           /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
  }
  local last="" now
  for _ in $(seq 20); do
    now=$(geometry)
    [ "$now" = "$last" ] && break
    last=$now
    sleep 0.2
  done
  gui_keys "$gui_dialog" Escape >&2
  gui_expect_dialog_closed "Escape did not close the dialog on $1"
  gui_menu "$gui_wid" alt+f x >&2
  gui_wait_exit >&2
  echo "$now"
)

geometry=$(dialog_on 2560x1600)
read -r _ _ roomyWidth roomyHeight <<<"$geometry"
echo "2560x1600: ${roomyWidth}x${roomyHeight}"
for screen in 1366x768 1024x768; do
  screenWidth=${screen%x*}
  screenHeight=${screen#*x}
  geometry=$(dialog_on "$screen")
  read -r x y width height <<<"$geometry"
  echo "$screen: ${width}x${height} at $x,$y"
  expectedWidth=$((roomyWidth < screenWidth - 16 ? roomyWidth : screenWidth - 16))
  expectedHeight=$((roomyHeight < screenHeight - 39 ? roomyHeight : screenHeight - 39))
  [ "$width" -eq "$expectedWidth" ] && [ "$height" -eq "$expectedHeight" ] ||
    gui_fail "on $screen the dialog is ${width}x${height}, not ${expectedWidth}x${expectedHeight}"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le "$screenWidth" ] &&
    [ $((y + height)) -le "$screenHeight" ] ||
    gui_fail "on $screen the dialog at $x,$y is not all on the screen"
done
echo "PASS: the open dialog fits 1366x768 and 1024x768, and has GTK's size on 2560x1600"
