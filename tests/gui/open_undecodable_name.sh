#!/usr/bin/env bash
# A price file whose name is not UTF-8 (code page 932 bytes, as a file
# copied from Windows may have): the open dialog lists it under the
# data-file filter, as the platform lists every name its filter matches,
# and choosing it from the list charts it.
#
#   open_undecodable_name.sh PROGRAM GUI_PICTURE RENDER_CHART PRICE_FILE OUTPUT_DIR
set -euo pipefail
program=$(realpath "$1")
picture=$2
render=$3
prices=$4
output=$5
source "$(dirname "$0")/lib.sh"

gui_start_xvfb
expected=$gui_tmp/expected.bmp
"$render" "$expected" --file "$prices" || gui_fail "the render tool could not draw $prices"
# The only file in the folder where the dialog starts: "価格.tsv" in code page 932.
files=$gui_tmp/files
mkdir -p "$files"
cp "$prices" "$files/"$'\x89\xbf\x8ai.tsv'
cd "$files"

gui_start_program "$program"
gui_open_dialog
xdotool windowmove --sync "$gui_dialog" 600 0
# The list's first row, and Enter on it.
gui_keys "$gui_dialog" Down Return
gui_expect_dialog_closed "the dialog did not list the file under the data-file filter"

shot=$gui_tmp/shot.ppm
shows_chart() { gui_screenshot "$shot" && "$picture" find "$shot" "$expected"; }
if ! gui_poll "$gui_timeout" shows_chart; then
  mkdir -p "$output" && cp "$shot" "$output/open_undecodable_name.ppm" || true
  gui_fail "the file chosen from the list is not charted; screenshot in $output/open_undecodable_name.ppm"
fi
gui_menu "$gui_wid" alt+f x
gui_wait_exit
echo "PASS: a name in code page 932 bytes is listed under *.tsv and charted"
