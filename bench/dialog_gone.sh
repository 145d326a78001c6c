#!/usr/bin/env bash
# How long the open dialog stays after Enter while a large price file is
# read, for the real program on a private X server: from the key to the
# dialog gone from the window tree, and to the chart on the screen. Each
# round runs each program once on the same file, interleaved, so that a
# change of the machine's load falls on all of them alike; the figures are
# medians over the rounds, in ms.
#
#   bash bench/dialog_gone.sh [--rounds N] [--before PROGRAM] [LINES]
#
# LINES defaults to 10000000 (some 390 MB of prices, made by the sample's
# generator in a scratch folder). --before adds a quorvane built from
# another checkout. Builds what it needs in build/default.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=3
before=""
lines=10000000
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --before) before=$(realpath "$2"); shift 2 ;;
    *) lines=$1; shift ;;
  esac
done

cmake --preset default >/dev/null
cmake --build build/default --target quorvane gui_picture render_chart generate_sample >/dev/null
programs=("$PWD/build/default/app/quorvane")
names=(after)
if [ -n "$before" ]; then
  programs=("$before" "${programs[@]}")
  names=(before after)
fi
source tests/gui/lib.sh

gui_start_xvfb
export HOME=$gui_tmp/home XDG_DATA_HOME=$gui_tmp/home/data
mkdir -p "$XDG_DATA_HOME"
prices=$gui_tmp/prices.tsv
expected=$gui_tmp/expected.bmp
build/default/data/generate_sample "$lines" >"$prices"
build/default/tools/render_chart "$expected" --file "$prices"
picture=build/default/tools/gui_picture
shot=$gui_tmp/shot.ppm

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }
shows_chart() { gui_screenshot "$shot" && "$picture" find "$shot" "$expected" >/dev/null; }

# One open of the file: prints "GONE CHART", the ms from Enter to each.
measure() {
  gui_start_program "$1"
  gui_open_dialog
  gui_type_path "$prices"
  local start gone
  start=$(now_ms)
  xdotool key Return
  until gui_dialog_destroyed; do :; done
  gone=$(now_ms)
  gui_poll 600 shows_chart || gui_fail "no chart"
  echo "$((gone - start)) $(($(now_ms) - start))"
  gui_menu "$gui_wid" alt+f x
  gui_wait_exit
}

median() { printf '%s\n' "$@" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

declare -A gone chart
for round in $(seq "$rounds"); do
  for i in "${!programs[@]}"; do
    result=$(measure "${programs[i]}")
    g=${result% *}
    c=${result#* }
    gone[${names[i]}]+="$g "
    chart[${names[i]}]+="$c "
    echo "round $round, ${names[i]}: dialog gone after $g ms, chart after $c ms"
  done
done
echo "$lines lines, medians of $rounds rounds:"
for name in "${names[@]}"; do
  # shellcheck disable=SC2086
  echo "  $name: dialog gone after $(median ${gone[$name]}) ms, chart after $(median ${chart[$name]}) ms"
done
