#!/usr/bin/env bash
# The real program on a private X server: its window appears with the
# caption "Quorvane", shows a white 500 x 400 area over the gray background,
# and the program ends with exit code 0, by File > Exit (Alt+F, X, the keys
# of its File menu) or by the window's close box.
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
gui_start_program "$program"

# The window may be mapped a moment before its first paint shows.
shot=$gui_tmp/start.ppm
shows_start() { gui_screenshot "$shot" && "$picture" start "$shot"; }
if ! gui_poll "$gui_timeout" shows_start; then
  mkdir -p "$output" && cp "$shot" "$output/start_and_$ending.ppm" || true
  "$picture" start "$shot" || true
  gui_fail "no white 500 x 400 area over gray; screenshot in $output/start_and_$ending.ppm"
fi

case $ending in
  exit) gui_menu "$gui_wid" alt+f x ;;
  close) "$close" "$gui_wid" || gui_fail "could not press the close box" ;;
  *) gui_fail "no way to end the program called $ending" ;;
esac
gui_wait_exit
echo "PASS: window, start picture, ended by $ending"
