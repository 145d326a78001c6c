#!/usr/bin/env bash
# wine_prefix.sh PREFIX: makes the private Wine prefix of a build folder,
# once; a prefix that is complete already is kept.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_use_prefix "$1"
managed='"Managed"="N"'
[ -f "$WINEPREFIX/system.reg" ] && grep -qF "$managed" "$WINEPREFIX/user.reg" && exit 0
# What wineboot says is shown when no prefix comes of it, and only then: a
# Wine without its 32-bit half says that it cannot start the 32-bit
# rundll32.exe, which sets up a part of the prefix that our programs, all
# 64-bit, never use, and in the output of a failing test that reads as the
# cause.
boot_log=$(mktemp)
trap 'rm -f "$boot_log"' EXIT
boot_failed() {
  cat "$boot_log" >&2
  echo "FAIL: $1" >&2
  exit 1
}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  wine_run wineboot -i >"$boot_log" 2>&1 || boot_failed "wineboot ended with exit code $?"
fi
# The tests' X servers run no window manager, so Wine is one: it draws the
# windows' frames itself, their caption buttons take clicks, and a window
# that goes does not wait for a manager that never answers.
wine_run wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
wine_stop
[ -f "$WINEPREFIX/system.reg" ] || boot_failed "wineboot made no prefix in $WINEPREFIX"
grep -qF "$managed" "$WINEPREFIX/user.reg" || { echo "FAIL: Wine kept managing the windows" >&2; exit 1; }
