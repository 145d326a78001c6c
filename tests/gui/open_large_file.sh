#!/usr/bin/env bash
# File > Open of a price file that takes seconds to read: the dialog is
# gone from the window tree and the screen as soon as Enter is pressed,
# and while the file is read the window shows its own picture, not what
# the dialog left behind. Input that comes during the read is handled
# after it: an enlarged window is repainted around the new chart, and a
# close request made during a second read ends the program with code 0.
#
#   open_large_file.sh PROGRAM GUI_PICTURE RENDER_CHART GENERATE_SAMPLE GUI_CLOSE OUTPUT_DIR [BARS]
set -euo pipefail
program=$1
picture=$2
render=$3
generate=$4
close=$5
output=$6
bars=${7:-2500000}
source "$(dirname "$0")/lib.sh"

gui_start_xvfb
prices=$gui_tmp/large.tsv
expected=$gui_tmp/expected.bmp
"$generate" "$bars" >"$prices" || gui_fail "cannot write $bars bars"
"$render" "$expected" --file "$prices" || gui_fail "the render tool could not draw $prices"

gui_start_program "$program"
shot=$gui_tmp/shot.ppm
shows_start() { gui_screenshot "$shot" && "$picture" start "$shot"; }
shows_chart() { gui_screenshot "$shot" && "$picture" find "$shot" "$expected"; }
gui_poll "$gui_timeout" shows_start || gui_fail "the start picture never showed"

# Opens the file by its typed path; prints how long the dialog stayed
# after Enter, for the log.
open_large() {
  gui_open_dialog
  gui_type_path "$prices"
  local start=${EPOCHREALTIME/./}
  xdotool key Return
  gui_poll "$gui_timeout" gui_dialog_destroyed || gui_fail "the dialog was not destroyed"
  local now=${EPOCHREALTIME/./}
  echo "the dialog was gone $(((now - start) / 1000)) ms after Enter"
}

# The dialog covered the window; while the file is read, the window shows
# the start picture again, so the dialog left the screen before the read
# ended.
open_large
if ! gui_poll "$gui_timeout" shows_start; then
  mkdir -p "$output" && cp "$shot" "$output/open_large_file.ppm" || true
  gui_fail "during the read the window does not show its picture; screenshot in $output/open_large_file.ppm"
fi
xdotool windowsize --sync "$gui_wid" 700 560
if ! gui_poll "$gui_timeout" shows_chart; then
  mkdir -p "$output" && cp "$shot" "$output/open_large_file_chart.ppm" || true
  gui_fail "no chart after the read; screenshot in $output/open_large_file_chart.ppm"
fi
size=$(identify -format '%w x %h' "$shot")
[ "$size" = "700 x 560" ] || gui_fail "the window was enlarged to 700 x 560 during the read, but shows $size"

open_large
"$close" "$gui_wid" || gui_fail "could not press the close box"
gui_wait_exit
echo "PASS: the dialog left before the read; a resize and a close during it were handled after it"
