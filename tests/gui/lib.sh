# Shared by the GUI tests and the run command: a private X server, the real
# program on it, the keys a user would press and screenshots. Source it from
# a bash script running with `set -euo pipefail`.
#
# No window manager runs: windows are found with `xdotool search --sync` and
# focused with `windowfocus --sync` before keys are sent. GTK runs without
# D-Bus (settings in memory, no accessibility bus). Every wait is bounded,
# so that a broken run fails instead of hanging.

gui_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
gui_timeout=${GUI_TIMEOUT:-20}

# Window titles are matched as UTF-8 ("開く"), and text is typed as UTF-8:
# whatever locale the caller has (CI may have none), the scripts, xdotool
# and the program use one that reads UTF-8.
export LC_ALL=C.UTF-8
gui_tmp=""
gui_xvfb_pid=""
gui_pid=""
gui_wid=""

gui_fail() {
  echo "FAIL: $*" >&2
  if [ -n "$gui_tmp" ] && [ -s "$gui_tmp/program.log" ]; then
    echo "--- program output" >&2
    cat "$gui_tmp/program.log" >&2
  fi
  exit 1
}

gui_cleanup() {
  if [ -n "$gui_pid" ] && kill -0 "$gui_pid" 2>/dev/null; then kill "$gui_pid" 2>/dev/null || true; fi
  gui_stop_xvfb
  if [ -n "$gui_tmp" ]; then rm -rf "$gui_tmp"; fi
}

# The server is waited for: while it shuts down it removes its socket and
# lock files, which must not hit the next server that takes its number.
gui_stop_xvfb() {
  if [ -n "$gui_xvfb_pid" ]; then
    kill "$gui_xvfb_pid" 2>/dev/null || true
    wait "$gui_xvfb_pid" 2>/dev/null || true
    gui_xvfb_pid=""
  fi
}

# gui_poll SECONDS COMMAND...: runs the command every 50 ms until it
# succeeds; fails after SECONDS.
gui_poll() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# gui_start_xvfb [WIDTHxHEIGHT]: starts Xvfb, with a screen of that size
# (1024x768 without one), on a display nobody uses (the server picks it and
# reports it once it accepts clients) and exports DISPLAY for everything
# that follows. A server that then takes no client is replaced, a few times
# at most. It does not reset when its last client goes: a program started
# just then, as a launcher that exits at once starts one, would find no
# display.
gui_start_xvfb() {
  local screen=${1:-1024x768}
  gui_tmp=$(mktemp -d)
  trap gui_cleanup EXIT
  local attempt
  for attempt in 1 2 3; do
    rm -f "$gui_tmp/display"
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$gui_tmp/display" \
      >"$gui_tmp/xvfb.log" 2>&1 &
    gui_xvfb_pid=$!
    if gui_poll 10 test -s "$gui_tmp/display"; then
      export DISPLAY=":$(head -n 1 "$gui_tmp/display")"
      if timeout 10 xdotool getdisplaygeometry >/dev/null 2>&1; then
        unset WAYLAND_DISPLAY
        export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
        return 0
      fi
    fi
    gui_stop_xvfb
  done
  cat "$gui_tmp/xvfb.log" >&2
  gui_fail "Xvfb did not start"
}

# gui_start_program EXECUTABLE [ARGUMENT...]: starts it in the background
# (pid in gui_pid) and waits for its window "Quorvane" (id in gui_wid).
gui_start_program() {
  LSAN_OPTIONS="suppressions=$gui_dir/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
    "$@" >"$gui_tmp/program.log" 2>&1 &
  gui_pid=$!
  gui_await_program
}

# gui_await_window TITLE: prints the id of a visible window with exactly
# this title once one shows; nothing when none has within the timeout.
gui_await_window() {
  timeout "$gui_timeout" xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1 || true
}

# gui_await_program [WHAT]: waits for the window "Quorvane" of a program
# just started (id in gui_wid); fails, the message led by WHAT where given,
# when none shows.
gui_await_program() {
  gui_wid=$(gui_await_window Quorvane)
  [ -n "$gui_wid" ] || gui_fail "${1:+$1: }no window named Quorvane appeared"
}

# gui_window_named TITLE: prints the id of a visible window with exactly
# this title; fails when there is none.
gui_window_named() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  [ -n "$id" ] && echo "$id"
}

gui_no_window_named() {
  ! gui_window_named "$1" >/dev/null
}

# gui_notice_of WINDOW: prints the id of a visible window that is
# transient for the window, as a message box of a dialog is; fails when
# there is none.
gui_notice_of() {
  local id owner
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    owner=$(xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*# //p')
    if [ -n "$owner" ] && [ "$((owner))" -eq "$1" ]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# gui_expect_notice: the dialog in gui_dialog shows a notice of its own
# (id in gui_notice). gui_dismiss_notice: Enter dismisses the notice, and
# the dialog stays.
gui_expect_notice() {
  gui_poll "$gui_timeout" gui_notice_of "$gui_dialog" || gui_fail "the dialog showed no notice"
  gui_notice=$(gui_notice_of "$gui_dialog")
}
gui_dismiss_notice() {
  gui_keys "$gui_notice" Return
  gui_poll "$gui_timeout" bash -c "! xdotool search --onlyvisible --name '' | grep -qx $gui_notice" ||
    gui_fail "Enter did not dismiss the notice"
  gui_window_named '開く' >/dev/null || gui_fail "the dialog closed with the notice"
}

# gui_keys WINDOW KEY...: gives the window the input focus and presses the
# keys, one after the other.
gui_keys() {
  local window=$1
  shift
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers "$@"
}

# Whether a menu of the program is open: GTK maps a window of its own for
# it, marked with the program's process id (gui_window_pid when the windows
# belong to a process other than the one started, as under Wine).
gui_menu_open() {
  local id
  for id in $(xdotool search --onlyvisible --pid "${gui_window_pid:-$gui_pid}" 2>/dev/null); do
    [ "$id" = "$gui_wid" ] || return 0
  done
  return 1
}

# gui_menu WINDOW KEY ITEM_KEY: opens a menu of the window's menu bar with
# its access key (alt+f) and, once it shows, picks an item by its key.
gui_menu() {
  gui_keys "$1" "$2"
  gui_poll "$gui_timeout" gui_menu_open || gui_fail "$2 opened no menu"
  xdotool key --clearmodifiers "$3"
}

# gui_open_dialog: File > Open (Alt+F, O) in the program's window; the id
# of the dialog titled 開く that it shows goes to gui_dialog.
gui_open_dialog() {
  gui_menu "$gui_wid" alt+f o
  gui_dialog=$(gui_await_window 開く)
  [ -n "$gui_dialog" ] || gui_fail "File > Open showed no dialog titled 開く"
}

# gui_screenshot FILE: the program's window as PPM.
gui_screenshot() {
  import -window "$gui_wid" -depth 8 "ppm:$1"
}

# gui_wait_exit: waits for the program to end and checks that its exit
# code is 0.
gui_wait_exit() {
  gui_poll "$gui_timeout" bash -c "! kill -0 $gui_pid" || gui_fail "the program did not end"
  local code=0
  wait "$gui_pid" || code=$?
  gui_pid=""
  [ "$code" -eq 0 ] || gui_fail "the program ended with exit code $code"
}

# gui_map_keys GUI_KEYMAP TEXT: characters of the text that the X keyboard
# map lacks get keys of their own, before the text is typed, so that
# xdotool presses them instead of remapping a key for each keystroke, which
# a busy client can read wrongly.
gui_map_keys() {
  "$1" "$2" || gui_fail "cannot map the keys for $2"
}

# gui_type_path PATH [KEY...]: in the open dialog (gui_dialog), the keys
# that take the input focus to where a name is typed, then the path typed,
# without Enter. Without keys, Ctrl+L, which shows the file chooser's
# location entry, empty.
gui_type_path() {
  local path=$1
  shift
  gui_keys "$gui_dialog" "${@:-ctrl+l}"
  xdotool type --delay 10 "$path"
}

# gui_expect_dialog_closed [MESSAGE]: the dialog titled 開く leaves the
# screen; otherwise the test fails with MESSAGE.
gui_expect_dialog_closed() {
  gui_poll "$gui_timeout" gui_no_window_named '開く' || gui_fail "${1:-the dialog did not close}"
}

# gui_dialog_destroyed: no window titled 開く is left anywhere in the
# window tree, mapped or not: the dialog is gone, not only hidden.
gui_dialog_destroyed() {
  ! xdotool search --name '^開く$' >/dev/null 2>&1
}

# gui_open_path PATH: File > Open, the path typed into the file chooser's
# location entry (Ctrl+L), Enter; the dialog closes.
gui_open_path() {
  gui_open_dialog
  gui_type_path "$1"
  xdotool key Return
  gui_expect_dialog_closed "the dialog did not close on $1"
}

# gui_expect_chart GUI_PICTURE EXPECTED_BMP OUTPUT_DIR NAME: the window
# comes to show the expected chart; otherwise its screenshot is kept as
# OUTPUT_DIR/NAME.ppm and the test fails.
gui_expect_chart() {
  local shot=$gui_tmp/shot.ppm
  gui_shows() { gui_screenshot "$shot" && "$1" find "$shot" "$2"; }
  if ! gui_poll "$gui_timeout" gui_shows "$1" "$2"; then
    mkdir -p "$3" && cp "$shot" "$3/$4.ppm" || true
    gui_fail "$4: the window does not show the chart; screenshot in $3/$4.ppm"
  fi
}
