#!/usr/bin/env bash
# wine_prefix.sh PREFIX: makes the private Wine prefix of a build folder,
# once; a prefix that is complete already is kept.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_use_prefix "$1"
[ -f "$WINEPREFIX/system.reg" ] && exit 0
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wine_run wineboot -i
wine_stop
[ -f "$WINEPREFIX/system.reg" ] || { echo "FAIL: wineboot made no prefix in $WINEPREFIX" >&2; exit 1; }
