# Running our Windows programs under Wine, for the tests: a private prefix,
# a Japanese locale (so that the ANSI code page is 932, as for the
# program's users), no debug output, and a server that ends before the X
# server it met goes. Source it after tests/gui/lib.sh when a display is
# needed. Wine is a black box here: it runs our programs and nothing else.

source "$(dirname "${BASH_SOURCE[0]}")/../support/skip.sh"

# wine_use_prefix PREFIX: every later wine_run uses this prefix.
wine_use_prefix() {
  skip_without_locale ja_JP.UTF-8
  export WINEPREFIX=$1
  export WINEDEBUG=-all
  # No prompts to fetch the runtimes that Wine offers to download, and no
  # menu entries or file types of the prefix in the user's desktop.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

# wine_session PREFIX: an X server and the prefix for this script's Windows
# programs, both ended when the script exits.
wine_session() {
  wine_use_prefix "$1"
  gui_start_xvfb
  trap 'wine_stop; gui_cleanup' EXIT
}

# wine_run COMMAND...: runs a Wine command (wine, wineboot) in the locale of
# a Japanese user, whatever the caller's.
wine_run() {
  LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8 "$@"
}

# wine_stop: ends the prefix's server and waits for it, so that the next
# program starts a server that meets the next display.
wine_stop() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
