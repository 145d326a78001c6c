#!/usr/bin/env bash
# A typed name of a file that does not exist, in the open dialog that asks
# for existing files only: a notice modal to the dialog says so, and once
# it is dismissed the dialog is still open with the name, while the chart
# shown before stays. When the name is then a FIFO or a device, a notice
# in other words says that it is no regular file. When the file then
# exists, Enter opens it. A path too long for the program fails without a
# notice.
#
#   open_missing_name.sh PROGRAM GUI_PICTURE RENDER_CHART GENERATE_SAMPLE PRICE_FILE OUTPUT_DIR
set -euo pipefail
program=$1
picture=$2
render=$3
generate=$4
sample=$(realpath "$5")
output=$6
source "$(dirname "$0")/lib.sh"

gui_start_xvfb
missing=$gui_tmp/later.tsv
"$render" "$gui_tmp/sample.bmp" --file "$sample" || gui_fail "cannot draw $sample"

gui_start_program "$program"
shot=$gui_tmp/shot.ppm
shows() { gui_screenshot "$shot" && "$picture" find "$shot" "$gui_tmp/$1.bmp"; }
expect_chart() {
  if ! gui_poll "$gui_timeout" shows "$1"; then
    mkdir -p "$output" && cp "$shot" "$output/open_missing_name_$1.ppm" || true
    gui_fail "$2; screenshot in $output/open_missing_name_$1.ppm"
  fi
}

open_dialog() {
  gui_open_dialog
  xdotool windowmove --sync "$gui_dialog" 600 0
  gui_type_path "$1"
  xdotool key Return
}

open_dialog "$sample"
gui_expect_dialog_closed
expect_chart sample "File > Open does not chart the sample"

# notice_shot FILE: the notice as it settles, once two pictures of it in a
# row agree.
notice_shot() {
  rm -f "$gui_tmp/notice_before.ppm"
  for _ in $(seq 40); do
    import -window "$gui_notice" -depth 8 "ppm:$1"
    cmp -s "$1" "$gui_tmp/notice_before.ppm" && return 0
    cp "$1" "$gui_tmp/notice_before.ppm"
    sleep 0.1
  done
  gui_fail "the notice never settled"
}

open_dialog "$missing"
gui_expect_notice
title=$(xdotool getwindowname "$gui_notice")
[ "$title" = "開く" ] || gui_fail "the notice is titled '$title', not as the dialog"
notice_shot "$gui_tmp/missing_notice.ppm"
gui_dismiss_notice
expect_chart sample "the chart did not stay behind the notice"

# The same name as a FIFO, and then as a device: both exist and are no
# regular file, which their notice says, alike for both and not as for a
# missing name. Neither is opened: a FIFO would wait for a writer.
mkfifo "$missing"
gui_keys "$gui_dialog" Return
gui_expect_notice
notice_shot "$gui_tmp/fifo_notice.ppm"
! cmp -s "$gui_tmp/missing_notice.ppm" "$gui_tmp/fifo_notice.ppm" ||
  gui_fail "a FIFO got the notice of a missing name"
gui_dismiss_notice
rm "$missing"
ln -s /dev/null "$missing"
gui_keys "$gui_dialog" Return
gui_expect_notice
notice_shot "$gui_tmp/device_notice.ppm"
cmp -s "$gui_tmp/fifo_notice.ppm" "$gui_tmp/device_notice.ppm" ||
  gui_fail "a device got another notice than a FIFO"
gui_dismiss_notice
rm "$missing"
expect_chart sample "the chart did not stay behind the notices"

# The name is still in the dialog: once the file is there, Enter opens it.
"$generate" 120 5 >"$missing"
"$render" "$gui_tmp/later.bmp" --file "$missing" || gui_fail "cannot draw $missing"
gui_keys "$gui_dialog" Return
gui_expect_dialog_closed "the dialog did not take the name"
expect_chart later "the name kept in the dialog does not chart its file"

# A path longer than the program's buffer (255 bytes with its NUL) fails
# the call without a notice: the dialog closes and the chart stays.
long=$gui_tmp/$(printf 'd%.0s' {1..120})/$(printf 'p%.0s' {1..120}).tsv
mkdir -p "$(dirname "$long")"
cp "$sample" "$long"
open_dialog "$long"
gui_expect_dialog_closed "the dialog did not close on a long path"
! gui_notice_of "$gui_dialog" >/dev/null || gui_fail "a path too long got a notice"
expect_chart later "the chart did not stay after a path too long"

gui_menu "$gui_wid" alt+f x
gui_wait_exit
echo "PASS: a missing name got the notice, a FIFO and a device one of their own, the dialog kept the name, the chart stayed; a path too long failed without one"
