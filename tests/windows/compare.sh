#!/usr/bin/env bash
# compare.sh NATIVE WINDOWS_EXE PREFIX DIFFERENCES [ARGUMENTS...]
#
# Runs one platform program twice, built against our layer and built for
# Windows (under Wine, on a private X server), with the same arguments and
# each in an empty working folder of its own, and compares what they print,
# line by line. Where the two lines differ, the file DIFFERENCES (which need
# not exist) must hold the pair, written as
#
#   # why they differ (one or more comment lines)
#   layer: <our line>
#   wine: <Wine's line>
#
# and every pair listed there must still occur, so that the list stays true.
set -euo pipefail
native=$1
windows=$2
prefix=$3
differences=$4
shift 4
here=$(dirname "$0")
source "$here/../gui/lib.sh"
source "$here/lib.sh"

wine_session "$prefix"

mkdir "$gui_tmp/layer" "$gui_tmp/wine"
(cd "$gui_tmp/layer" && "$native" "$@") >"$gui_tmp/layer.txt" ||
  gui_fail "$native ended with exit code $?"
(cd "$gui_tmp/wine" && wine_run wine "$windows" "$@") >"$gui_tmp/wine.raw" ||
  gui_fail "$windows ended with exit code $? under Wine"
tr -d '\r' <"$gui_tmp/wine.raw" >"$gui_tmp/wine.txt"

readarray -t ours <"$gui_tmp/layer.txt"
readarray -t theirs <"$gui_tmp/wine.txt"
allowed_ours=()
allowed_theirs=()
if [ -f "$differences" ]; then
  pending=""
  while IFS= read -r line; do
    case "$line" in
      "layer: "*) pending=${line#layer: } ;;
      "wine: "*) allowed_ours+=("$pending"); allowed_theirs+=("${line#wine: }") ;;
    esac
  done <"$differences"
fi
used=()

failed=0
count=${#ours[@]}
if [ "${#theirs[@]}" -ne "$count" ]; then
  echo "FAIL: our layer printed $count lines, Wine ${#theirs[@]}" >&2
  diff "$gui_tmp/layer.txt" "$gui_tmp/wine.txt" | head -n 40 >&2 || true
  exit 1
fi
for ((i = 0; i < count; i++)); do
  [ "${ours[i]}" = "${theirs[i]}" ] && continue
  known=""
  for ((k = 0; k < ${#allowed_ours[@]}; k++)); do
    if [ "${allowed_ours[k]}" = "${ours[i]}" ] && [ "${allowed_theirs[k]}" = "${theirs[i]}" ]; then
      known=$k
      used[k]=1
      break
    fi
  done
  if [ -z "$known" ]; then
    echo "FAIL: line $((i + 1)) differs" >&2
    echo "  layer: ${ours[i]}" >&2
    echo "  wine:  ${theirs[i]}" >&2
    failed=1
  fi
done
for ((k = 0; k < ${#allowed_ours[@]}; k++)); do
  if [ -z "${used[k]:-}" ]; then
    echo "FAIL: listed difference no longer occurs: layer '${allowed_ours[k]}', wine '${allowed_theirs[k]}'" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "PASS: $count lines agree$([ ${#allowed_ours[@]} -gt 0 ] && echo ", ${#allowed_ours[@]} known differences")"
