#!/usr/bin/env bash
# The real program on a private X server: its window appears with the
# caption "Quorvane" and shows a white 500 x 400 area over the gray
# background, also after it was enlarged and after its File menu covered
# part of it, whatever arguments it is given; the program ends with exit
# code 0, by File > Exit (Alt+F, X, the keys of its File menu) or by the
# window's close box.
#
#   start_and_exit.sh PROGRAM GUI_PICTURE GUI_CLOSE OUTPUT_DIR exit|close
set -euo pipefail
program=$1
picture=$2
close=$3
output=$4
ending=$5
source "$(dirname "$0")/lib.sh"

gui_start_xvfb
# The program takes no options, GTK's neither: the window shows on the
# display of the environment.
gui_start_program "$program" --display=:65000 --name=other prices.tsv

# The window may be mapped a moment before its first paint shows.
shot=$gui_tmp/start.ppm
shows_start() { gui_screenshot "$shot" && "$picture" start "$shot"; }
if ! gui_poll "$gui_timeout" shows_start; then
  mkdir -p "$output" && cp "$shot" "$output/start_and_$ending.ppm" || true
  "$picture" start "$shot" || true
  gui_fail "no white 500 x 400 area over gray; screenshot in $output/start_and_$ending.ppm"
fi

# More gray after enlarging; the white area neither moves nor grows.
xdotool windowsize --sync "$gui_wid" 700 560
gui_poll "$gui_timeout" shows_start || gui_fail "the enlarged window does not show the start picture"
# The File menu covers part of the white area until Escape closes it.
gui_keys "$gui_wid" alt+f
gui_poll "$gui_timeout" gui_menu_open || gui_fail "alt+f opened no menu"
xdotool key Escape
gui_poll "$gui_timeout" shows_start || gui_fail "the area under the closed menu was not repainted"

case $ending in
  exit) gui_menu "$gui_wid" alt+f x ;;
  close) "$close" "$gui_wid" || gui_fail "could not press the close box" ;;
  *) gui_fail "no way to end the program called $ending" ;;
esac
gui_wait_exit
echo "PASS: window, start picture, ended by $ending"
