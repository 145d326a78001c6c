#!/usr/bin/env bash
# Without a display the program cannot show its window: it says so on
# stderr, naming what it tried (the Wayland display, the X11 display or
# both) or that nothing names one, and ends with a non-zero exit code,
# before WinMain runs.
#
#   no_display.sh PROGRAM
set -euo pipefail
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A runtime folder with no Wayland socket in it, and an X11 display that no
# server has.
mkdir -m 700 "$scratch/runtime"
wayland=quorvane-no-display-$$
x11=:65001

# expect WHAT EXPECTED ENV...: the program, run with this environment,
# fails and its message names what is expected.
expect() {
  local what=$1 expected=$2
  shift 2
  local code=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u GDK_BACKEND \
    GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 "$@" \
    timeout 20 "$program" >/dev/null 2>"$scratch/errors" || code=$?
  if [ "$code" -eq 0 ] || [ "$code" -eq 124 ]; then
    echo "FAIL: $what: exit code $code" >&2
    exit 1
  fi
  if ! grep -qF -- "cannot open display: $expected" "$scratch/errors"; then
    echo "FAIL: $what: stderr does not say 'cannot open display: $expected':" >&2
    cat "$scratch/errors" >&2
    exit 1
  fi
  echo "ok: $what, exit code $code: $(cat "$scratch/errors")"
}

expect "no display named" "neither WAYLAND_DISPLAY nor DISPLAY is set"
expect "a Wayland display that is not there" \
  "tried Wayland WAYLAND_DISPLAY=$wayland; DISPLAY is not set" \
  XDG_RUNTIME_DIR="$scratch/runtime" WAYLAND_DISPLAY="$wayland"
expect "an X11 display that is not there" \
  "tried X11 DISPLAY=$x11; WAYLAND_DISPLAY is not set" DISPLAY="$x11"
expect "both" "tried Wayland WAYLAND_DISPLAY=$wayland and X11 DISPLAY=$x11" \
  XDG_RUNTIME_DIR="$scratch/runtime" WAYLAND_DISPLAY="$wayland" DISPLAY="$x11"
echo "PASS: without a display the program names what it tried and ends with a non-zero code"
