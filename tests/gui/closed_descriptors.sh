#!/usr/bin/env bash
# The program started with standard input, output or error closed, as a
# launcher or a service manager may start it, and with all three closed:
# each time File > Open charts the sample and File > Exit ends the program
# with code 0, although the toolkit writes warnings on the way (its settings
# store has no message bus to reach), which must not go into the display
# connection.
#
#   closed_descriptors.sh PROGRAM GUI_PICTURE RENDER_CHART PRICE_FILE OUTPUT_DIR
set -euo pipefail
program=$1
picture=$2
render=$3
prices=$(realpath "$4")
output=$5
source "$(dirname "$0")/lib.sh"

gui_start_xvfb
export HOME=$gui_tmp/home
mkdir -p "$HOME"
# The settings store that desktops use, with a message bus that is not
# there: every change the dialog makes to its settings gives a warning.
export GSETTINGS_BACKEND=dconf DBUS_SESSION_BUS_ADDRESS=unix:path=$gui_tmp/no-bus
expected=$gui_tmp/expected.bmp
"$render" "$expected" --file "$prices" || gui_fail "the render tool could not draw $prices"

for closed in 0 1 2 "0 1 2"; do
  name=closed_${closed// /_}
  echo "-- descriptors closed: $closed"
  # The descriptors are closed in the program's own process, after the
  # others went to the log.
  (
    for fd in $closed; do eval "exec $fd>&-"; done
    exec "$program"
  ) >"$gui_tmp/program.log" 2>&1 &
  gui_pid=$!
  gui_await_program "$name"

  gui_open_path "$prices"
  gui_expect_chart "$picture" "$expected" "$output" "$name"
  gui_menu "$gui_wid" alt+f x
  gui_wait_exit
  # Where standard error stayed open, the warnings it was given show that
  # there were some on the way.
  if [[ " $closed " != *" 2 "* ]]; then
    grep -q WARNING "$gui_tmp/program.log" || gui_fail "$name: the toolkit wrote no warning on the way"
  fi
done
echo "PASS: with standard input, output, error or all three closed, File > Open charts the sample, File > Exit ends with code 0"
