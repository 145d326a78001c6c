#!/usr/bin/env bash
# The descriptor limit the program is started with. Below the least it
# works with, it says so at once and ends with a non-zero code, before it
# shows a window (the toolkit would otherwise abort later, in the middle of
# the user's work); at the least, File > Open charts the sample and File >
# Exit ends it with code 0. A soft limit below the least under a hard limit
# that allows more is raised, and the program runs.
#
#   descriptor_limit.sh PROGRAM GUI_PICTURE RENDER_CHART PRICE_FILE OUTPUT_DIR
set -euo pipefail
program=$1
picture=$2
render=$3
prices=$(realpath "$4")
output=$5
source "$(dirname "$0")/lib.sh"

gui_start_xvfb
expected=$gui_tmp/expected.bmp
"$render" "$expected" --file "$prices" || gui_fail "the render tool could not draw $prices"

# refused LIMIT: the program, started with at most LIMIT descriptors, ends
# at once with a non-zero code and a message that names the limit.
refused() {
  local code=0
  timeout "$gui_timeout" prlimit --nofile="$1:$1" "$program" >/dev/null 2>"$gui_tmp/refused.log" ||
    code=$?
  [ "$code" -ne 0 ] && [ "$code" -ne 124 ] ||
    gui_fail "with $1 descriptors the program ended with code $code"
  grep -q "too few file descriptors: the limit is $1," "$gui_tmp/refused.log" || {
    cat "$gui_tmp/refused.log" >&2
    gui_fail "with $1 descriptors the program did not say why it ended"
  }
  gui_no_window_named Quorvane || gui_fail "with $1 descriptors a window showed"
}

# The least the program works with, as it says when it has far too few.
refused 8
least=$(sed -n 's/.*needs at least \([0-9][0-9]*\).*/\1/p' "$gui_tmp/refused.log")
[ -n "$least" ] || gui_fail "the program did not say how many descriptors it needs"
refused $((least - 1))

gui_start_program prlimit --nofile="$least:$least" "$program"
gui_open_path "$prices"
gui_expect_chart "$picture" "$expected" "$output" descriptor_limit
gui_menu "$gui_wid" alt+f x
gui_wait_exit

gui_start_program prlimit --nofile="8:$((least * 4))" "$program"
soft=$(awk '/^Max open files/ { print $4 }' "/proc/$gui_pid/limits")
[ "$soft" -ge "$least" ] || gui_fail "a soft limit of 8 under a hard one of $((least * 4)) stayed $soft"
gui_menu "$gui_wid" alt+f x
gui_wait_exit
echo "PASS: $((least - 1)) descriptors refused at start, $least chart the sample, a soft limit of 8 raised to $soft"
