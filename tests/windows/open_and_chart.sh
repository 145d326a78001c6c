#!/usr/bin/env bash
# The real quorvane.exe under Wine on a private X server, as a Japanese user
# runs it (code page 932): the window shows the start picture; File > Open
# (Alt+F, O) shows the dialog titled 開く with both filters and the data-file
# filter chosen; a typed path and Enter chart the file, and the client area
# is then exactly the picture that our Linux build draws for that file; a
# second file replaces the chart; Cancel keeps it, and so does a missing
# name after the dialog's notice; a file named
# 価格データ.tsv, whose name the dialog returns in code page 932, charts
# too; File > Exit (Alt+F, X) ends the program with exit code 0.
#
#   open_and_chart.sh QUORVANE_EXE QUERY_WINDOW_EXE PREFIX GUI_PICTURE RENDER_CHART
#                     GENERATE_SAMPLE SAMPLE GUI_KEYMAP OUTPUT_DIR
set -euo pipefail
program=$1
wine_query_exe=$2
prefix=$3
picture=$4
render=$5
generate=$6
sample=$7
keymap=$8
output=$9
here=$(dirname "$0")
source "$here/../gui/lib.sh"
source "$here/lib.sh"

wine_session "$prefix"

# The sample and two more files from its generator, each with the chart
# that the Linux build draws for it.
files=$gui_tmp/files
mkdir -p "$files"
cp "$sample" "$files/sample.tsv"
"$generate" 150 7 >"$files/second.tsv"
"$generate" 90 11 >"$files/価格データ.tsv"
for name in sample second 価格データ; do
  "$render" "$gui_tmp/$name.bmp" --file "$files/$name.tsv" || gui_fail "cannot draw $name.tsv"
done

# filter_selected N: the open dialog has the N-th filter chosen, from 0.
filter_selected() { [ "$(wine_query filters 開く | tail -n 1)" = "selected $1" ]; }

wine_start_quorvane wine "$program"
shows_start() { wine_client_shot "$gui_tmp/client.ppm" && "$picture" start "$gui_tmp/client.ppm"; }
expect_chart() {
  wine_expect_chart "$picture" "$gui_tmp/$1.bmp" "$output/windows_$1.ppm" "$2"
}

gui_poll "$gui_timeout" shows_start || gui_fail "the start picture never showed"

# Every dialog starts with the data-file filter, whatever was chosen before.
open_dialog() {
  gui_open_dialog
  local filters
  filters=$(wine_query filters 開く)
  [ "$filters" = $'データファイル(*.tsv)\nすべてのファイル(*.*)\nselected 0' ] ||
    gui_fail "the dialog's filters are not the program's, the data-file filter first: $filters"
}
# Types the file's path into the dialog and presses Enter. Drive Z: is the
# root of the file system.
enter_name() {
  local path="Z:$files/$1"
  wine_enter_name "$keymap" "${path//\//\\}"
}
choose() {
  enter_name "$1"
  gui_expect_dialog_closed
}

open_dialog
choose sample.tsv
expect_chart sample "File > Open does not show the sample's chart"

open_dialog
# The other filter this time, which the next dialog does not keep.
gui_keys "$gui_dialog" alt+t Down
gui_poll "$gui_timeout" filter_selected 1 || gui_fail "the dialog did not take the other filter"
choose second.tsv
expect_chart second "a second file does not replace the chart"

open_dialog
gui_keys "$gui_dialog" Escape
gui_expect_dialog_closed
expect_chart second "Cancel does not keep the chart"

# A name that no file has: the dialog's own notice, modal to it, which
# Enter dismisses, as our layer's dialog shows one
# (tests/gui/open_missing_name.sh); the dialog stays open and the chart
# stays. (Wine leaves the notice untitled; ours has the dialog's title.)
open_dialog
enter_name missing.tsv
gui_expect_notice
gui_dismiss_notice
gui_keys "$gui_dialog" Escape
gui_expect_dialog_closed
expect_chart second "the chart did not stay after a missing name"

open_dialog
choose 価格データ.tsv
expect_chart 価格データ "the file named 価格データ.tsv is not charted"

gui_menu "$gui_wid" alt+f x
gui_wait_exit
echo "PASS: quorvane.exe under Wine charts three files, keeps the chart on Cancel, exits with 0"
