#!/usr/bin/env bash
# Without a display the program cannot show its window: it says so on
# stderr and ends with a non-zero exit code, before WinMain runs.
#
#   no_display.sh PROGRAM
set -euo pipefail
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
code=0
env -u DISPLAY -u WAYLAND_DISPLAY GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 \
  timeout 20 "$1" >/dev/null 2>"$errors" || code=$?
if [ "$code" -eq 0 ] || [ "$code" -eq 124 ]; then
  echo "FAIL: exit code $code without a display" >&2
  exit 1
fi
grep -q 'cannot open display' "$errors" || {
  echo "FAIL: no word of the display on stderr:" >&2
  cat "$errors" >&2
  exit 1
}
echo "PASS: exit code $code, stderr: $(cat "$errors")"
