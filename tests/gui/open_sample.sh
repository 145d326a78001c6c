#!/usr/bin/env bash
# The whole job on a private X server: File > Open (Alt+F, O), the path of
# a price file typed into the file chooser's location entry (Ctrl+L), Enter;
# the client area then shows exactly the chart that the render tool draws
# for that file, and File > Exit (Alt+F, X) ends the program with code 0.
# While the dialog is open the main window keeps showing its picture.
#
#   open_sample.sh PROGRAM GUI_PICTURE RENDER_CHART PRICE_FILE OUTPUT_DIR [GUI_KEYMAP]
set -euo pipefail
program=$1
picture=$2
render=$3
prices=$(realpath "$4")
output=$5
keymap=${6:-}
source "$(dirname "$0")/lib.sh"

gui_start_xvfb
# The program keeps nothing: no list of recent files, say, in a home of
# its own.
export HOME=$gui_tmp/home XDG_DATA_HOME=$gui_tmp/home/data
mkdir -p "$XDG_DATA_HOME"
expected=$gui_tmp/expected.bmp
"$render" "$expected" --file "$prices" || gui_fail "the render tool could not draw $prices"

gui_start_program "$program"
shot=$gui_tmp/shot.ppm
shows_start() { gui_screenshot "$shot" && "$picture" start "$shot"; }
gui_poll "$gui_timeout" shows_start || gui_fail "the start picture never showed"

gui_open_dialog
# With the dialog moved off the main window, the main window shows its
# picture while the dialog is still open.
xdotool windowmove --sync "$gui_dialog" 600 0
gui_poll "$gui_timeout" shows_start || gui_fail "the window did not repaint while the dialog was open"
if [ -n "$keymap" ]; then gui_map_keys "$keymap" "$prices"; fi
gui_type_path "$prices"
xdotool key Return
gui_expect_dialog_closed

shows_chart() { gui_screenshot "$shot" && "$picture" find "$shot" "$expected"; }
if ! gui_poll "$gui_timeout" shows_chart; then
  mkdir -p "$output" && cp "$shot" "$output/open_sample.ppm" && cp "$expected" "$output/open_sample_expected.bmp" || true
  "$picture" find "$shot" "$expected" || true
  gui_fail "the window does not show the chart; screenshot in $output/open_sample.ppm"
fi

# Once more, by the dialog's Open button (Alt+O) on the typed path.
gui_open_dialog
gui_type_path "$prices"
xdotool key alt+o
gui_expect_dialog_closed "the Open button did not take the typed path"
gui_poll "$gui_timeout" shows_chart || gui_fail "the file opened by the Open button is not charted"

gui_menu "$gui_wid" alt+f x
gui_wait_exit
kept=$(find "$HOME" -type f)
[ -z "$kept" ] || gui_fail "the program left files in its home: $kept"
echo "PASS: File > Open charts $prices, by Enter and by the Open button, File > Exit"
