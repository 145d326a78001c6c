#!/usr/bin/env bash
# The time from starting the program to its first paint on a private X
# server: five whole-process starts, each figure and their median, in ms.
#
#   first_paint.sh PROGRAM GUI_FIRST_PAINT [RUNS]
set -euo pipefail
program=$(realpath "$1")
timer=$2
runs=${3:-5}
source "$(dirname "$0")/lib.sh"

gui_start_xvfb
times=()
for _ in $(seq "$runs"); do
  times+=("$("$timer" "$program")")
done
echo "first paint (ms): ${times[*]}"
printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END {
  if (NR % 2) m = t[(NR + 1) / 2]; else m = (t[NR / 2] + t[NR / 2 + 1]) / 2
  printf "median of %d: %.1f ms\n", NR, m }'
