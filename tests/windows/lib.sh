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

# The real quorvane.exe on the display, for the scripts that drive it. The
# window's frame is Wine's, so its client area is found from inside, with
# query_window.exe (the path in wine_query_exe).

# wine_query ARGUMENT...: runs query_window.exe; its lines without CR.
wine_query() {
  wine_run wine "$wine_query_exe" "$@" | tr -d '\r'
}

# wine_start_quorvane COMMAND...: runs a Wine command that starts the
# program (pid in gui_pid) and waits for the window Quorvane (gui_wid),
# whose process (gui_window_pid) and client area (wine_client, as
# "WIDTHxHEIGHT+LEFT+TOP") it finds.
wine_start_quorvane() {
  wine_run "$@" >"$gui_tmp/program.log" 2>&1 &
  gui_pid=$!
  gui_await_program
  # The windows, menus too, belong to the Windows process, which the wine
  # command starts as a process of its own.
  gui_window_pid=$(xprop -id "$gui_wid" _NET_WM_PID | sed -n 's/.* = //p') ||
    gui_fail "the window Quorvane tells no process id"
  local left top width height
  read -r left top width height < <(wine_query client CWindow Quorvane) ||
    gui_fail "the window Quorvane has no client area"
  wine_client="${width}x${height}+${left}+${top}"
}

# wine_watch_exit: query_window.exe watches the process of the window
# Quorvane, whatever started it (a shortcut's program is no child of the
# command that opened the shortcut); the path of its executable, a Windows
# path, goes to wine_program. wine_wait_exit then waits for that process
# to end and checks that its exit code is 0.
wine_watch_exit() {
  local watch=$gui_tmp/watch
  wine_run wine "$wine_query_exe" wait CWindow Quorvane >"$watch.out" 2>"$watch.err" &
  wine_watcher=$!
  # The path comes once the process is open, before the program may end.
  gui_poll "$gui_timeout" bash -c "grep -q . '$watch.out' || ! kill -0 $wine_watcher" || true
  wine_program=$(head -n 1 "$watch.out" | tr -d '\r')
  [ -n "$wine_program" ] ||
    gui_fail "cannot watch the process of the window Quorvane: $(tr -d '\r' <"$watch.err")"
}
wine_wait_exit() {
  local watch=$gui_tmp/watch code
  gui_poll "$gui_timeout" bash -c "! kill -0 $wine_watcher" || gui_fail "the program did not end"
  wait "$wine_watcher" || gui_fail "cannot tell how the program ended: $(tr -d '\r' <"$watch.err")"
  code=$(tr -d '\r' <"$watch.out" | sed -n 's/^exit //p')
  [ "$code" = 0 ] || gui_fail "the program ended with exit code ${code:-unknown}"
}

# wine_client_shot FILE: the client area of the window, as PPM.
wine_client_shot() {
  import -window root -crop "$wine_client" +repage -depth 8 "ppm:$1"
}

# wine_expect_chart GUI_PICTURE BMP KEEP MESSAGE: the client area comes to
# show exactly the picture in BMP; otherwise the last screenshot is kept
# as KEEP and the test fails with MESSAGE.
wine_expect_chart() {
  local shot=$gui_tmp/client.ppm
  if ! gui_poll "$gui_timeout" wine_shows "$1" "$2" "$shot"; then
    mkdir -p "$(dirname "$3")" && cp "$shot" "$3" || true
    "$1" client "$shot" "$2" || true
    gui_fail "$4; the client area is in $3"
  fi
}
wine_shows() {
  wine_client_shot "$3" && "$1" client "$3" "$2"
}

# wine_enter_name GUI_KEYMAP PATH: types the Windows path into the open
# dialog's file name box (in gui_dialog), in place of the path the box
# shows from the time before, and presses Enter. The keys, the typing and
# Enter are as for our dialog; where the name goes is not: this dialog
# always shows its file name box (Alt+N) with the last path in it, which
# Home and Shift+End select so that the typed path replaces it, where
# GTK's chooser shows an empty location entry only on Ctrl+L.
wine_enter_name() {
  gui_map_keys "$1" "$2"
  gui_type_path "$2" alt+n Home shift+End
  xdotool key Return
}
