#!/usr/bin/env bash
# wine_prefix.sh PREFIX: makes the private Wine prefix of a build folder,
# once; a prefix that is complete already is kept.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_use_prefix "$1"
managed='"Managed"="N"'
[ -f "$WINEPREFIX/system.reg" ] && grep -qF "$managed" "$WINEPREFIX/user.reg" && exit 0
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  wine_run wineboot -i
fi
# The tests' X servers run no window manager, so Wine is one: it draws the
# windows' frames itself, their caption buttons take clicks, and a window
# that goes does not wait for a manager that never answers.
wine_run wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
wine_stop
[ -f "$WINEPREFIX/system.reg" ] || { echo "FAIL: wineboot made no prefix in $WINEPREFIX" >&2; exit 1; }
grep -qF "$managed" "$WINEPREFIX/user.reg" || { echo "FAIL: Wine kept managing the windows" >&2; exit 1; }
