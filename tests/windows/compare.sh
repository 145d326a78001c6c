#!/usr/bin/env bash
# compare.sh NATIVE WINDOWS_EXE PREFIX DIFFERENCES [ARGUMENTS...]
#
# Runs one platform program twice, built against our layer and built for
# Windows (under Wine, on a private X server), with the same arguments and
# each in an empty working folder of its own, and compares what they print,
# line by line. The file DIFFERENCES (which need not exist) lists where the
# two may differ, each entry after comment lines that say why:
#
#   # why they differ
#   layer: <our line>
#   wine: <Wine's line in its place>
#
# and, for lines that Wine prints and our layer does not,
#
#   # why Wine prints more here
#   after: <the line Wine prints just before them>   (one or more)
#   wine adds: <a line Wine prints there>             (one or more)
#
# "wine N:" and "wine N adds:" in place of "wine:" and "wine adds:" hold
# for Wine's major version N alone, for what that version does and others
# do not; one layer line may be followed by one Wine line for each version.
# Wine's added lines are taken out wherever they follow their "after"
# lines, before the two outputs are counted and compared. Every entry that
# holds for the Wine at hand must still occur, so that the list stays true.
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
readarray -t printed <"$gui_tmp/wine.txt"
version=$(wine --version | sed -n 's/^wine-\([0-9][0-9]*\).*/\1/p')
[ -n "$version" ] || gui_fail "wine --version names no version: $(wine --version)"

# The entries that hold for this Wine: pairs of lines, and groups of lines
# that Wine adds after a context. A group's lines are kept one after another
# in added[], from added_start[k], added_count[k] of them, after context
# lines likewise in context[].
allowed_ours=()
allowed_theirs=()
context=()
context_start=()
context_count=()
added=()
added_start=()
added_count=()
if [ -f "$differences" ]; then
  pending=""
  after=()
  group=""  # the version of the group of added lines being read, "-" for any
  while IFS= read -r line; do
    if [[ "$line" =~ ^wine(\ ([0-9]+))?(\ adds)?:\ (.*)$ ]]; then
      tag=${BASH_REMATCH[2]:--}
      holds=false
      if [ "$tag" = - ] || [ "$tag" = "$version" ]; then holds=true; fi
      if [ -n "${BASH_REMATCH[3]}" ]; then
        [ "${#after[@]}" -gt 0 ] || gui_fail "$differences: '$line' follows no 'after:' line"
        if [ "$group" != "$tag" ]; then
          group=$tag
          if $holds; then
            context_start+=("${#context[@]}")
            context_count+=("${#after[@]}")
            context+=("${after[@]}")
            added_start+=("${#added[@]}")
            added_count+=(0)
          fi
        fi
        if $holds; then
          added+=("${BASH_REMATCH[4]}")
          last=$((${#added_count[@]} - 1))
          added_count[last]=$((added_count[last] + 1))
        fi
      else
        [ -n "$pending" ] || gui_fail "$differences: '$line' follows no 'layer:' line"
        if $holds; then
          allowed_ours+=("$pending")
          allowed_theirs+=("${BASH_REMATCH[4]}")
        fi
      fi
      continue
    fi
    [ -z "$group" ] || after=()
    group=""
    case "$line" in
      "layer: "*) pending=${line#layer: }; after=() ;;
      "after: "*) after+=("${line#after: }"); pending="" ;;
      *) pending=""; after=() ;;
    esac
  done <"$differences"
fi
used=()
used_added=()

# Wine's output less the lines it adds where the list says so.
theirs=()
i=0
while ((i < ${#printed[@]})); do
  taken=0
  for ((g = 0; g < ${#added_start[@]} && taken == 0; g++)); do
    before=${context_count[g]}
    count_added=${added_count[g]}
    ((i >= before && i + count_added <= ${#printed[@]})) || continue
    matches=1
    for ((j = 0; j < before && matches; j++)); do
      [ "${printed[i - before + j]}" = "${context[context_start[g] + j]}" ] || matches=0
    done
    for ((j = 0; j < count_added && matches; j++)); do
      [ "${printed[i + j]}" = "${added[added_start[g] + j]}" ] || matches=0
    done
    if ((matches)); then
      used_added[g]=1
      taken=$count_added
    fi
  done
  if ((taken > 0)); then
    i=$((i + taken))
  else
    theirs+=("${printed[i]}")
    i=$((i + 1))
  fi
done
if [ "${#theirs[@]}" -gt 0 ]; then printf '%s\n' "${theirs[@]}"; fi >"$gui_tmp/wine.compared"

failed=0
count=${#ours[@]}
if [ "${#theirs[@]}" -ne "$count" ]; then
  echo "FAIL: our layer printed $count lines, Wine $version ${#theirs[@]} (of ${#printed[@]})" >&2
  diff "$gui_tmp/layer.txt" "$gui_tmp/wine.compared" | head -n 60 >&2 || true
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
    echo "  wine $version: ${theirs[i]}" >&2
    failed=1
  fi
done
for ((k = 0; k < ${#allowed_ours[@]}; k++)); do
  if [ -z "${used[k]:-}" ]; then
    echo "FAIL: listed difference no longer occurs: layer '${allowed_ours[k]}', wine '${allowed_theirs[k]}'" >&2
    failed=1
  fi
done
for ((g = 0; g < ${#added_start[@]}; g++)); do
  if [ -z "${used_added[g]:-}" ]; then
    echo "FAIL: listed lines that Wine adds no longer occur: '${added[added_start[g]]}' after '${context[context_start[g] + context_count[g] - 1]}'" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
known=$((${#allowed_ours[@]} + ${#added_start[@]}))
echo "PASS: $count lines agree under Wine $version$([ "$known" -gt 0 ] && echo ", $known known differences")"
