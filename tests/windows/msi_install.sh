#!/usr/bin/env bash
# The Windows installer under Wine, in a prefix of its own made afresh, as a
# user takes it (the installers made by CPack from the Windows build: this
# version's, and one of an older version from the same files):
#
# - the older version installs silently for the user alone: its files in
#   the user's folder of programs, its registration in the user's hive;
# - this version replaces it in place: one entry in the list of installed
#   programs, with this version, the publisher, the install location, the
#   size of the files and the icon; the files are this package's, and the
#   Start-menu shortcut, with the icon, starts the installed program, which
#   charts the installed sample as our Linux build draws it;
# - the older version then refuses to replace it, with a message that says
#   why, and changes nothing;
# - uninstalling leaves no file, folder, shortcut or registry key of ours:
#   the prefix holds what it held before, apart from what the installer
#   keeps of its own (named below);
# - ALLUSERS=1 installs for every user, into Program Files, registered in
#   the machine's hive, and uninstalls as cleanly.
#
# Before that, msi_summary, which dates the installers, changes the package
# code and the times of an installer and no other byte, and refuses what is
# not an installer, leaving it as it was.
#
#   msi_install.sh WINDOWS_BUILD_DIR PREFIX ICON MSI_SUMMARY GUI_PICTURE RENDER_CHART
#                  SAMPLE GUI_KEYMAP OUTPUT_DIR
set -euo pipefail
build=$1
prefix=$2
icon=$3
stamp=$4
picture=$5
render=$6
sample=$7
keymap=$8
output=$9
here=$(dirname "$0")
source "$here/../gui/lib.sh"
source "$here/lib.sh"
wine_query_exe=$build/tests/windows/query_window.exe
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
older=0.9.0
[ "$(printf '%s\n' "$older" "$version" | sort -V | head -n 1)" = "$older" ] &&
  [ "$older" != "$version" ] || { echo "FAIL: version $version is not later than $older" >&2; exit 1; }

wine_session "$prefix"
work=$gui_tmp/msi

# The packages. The older one is dated by a time given to it, which its
# summary then shows, and so is its program (the time is in its header):
# the upgrade shows in the program's bytes.
pack() {
  "$@" >>"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; gui_fail "cpack failed: $*"; }
}
mkdir -p "$work"
pack cpack --config "$build/CPackConfig.cmake" -G External -B "$work/new"
pack env SOURCE_DATE_EPOCH=1500000000 cpack --config "$build/CPackConfig.cmake" -G External \
  -D CPACK_PACKAGE_VERSION=$older -B "$work/old"
new=$work/new/quorvane-$version-x64.msi
old=$work/old/quorvane-$older-x64.msi
[ -f "$new" ] && [ -f "$old" ] || gui_fail "no installers: $(ls "$work/new" "$work/old")"
property() { msiinfo export "$1" Property | tr -d '\r' | sed -n "s/^$2\t//p"; }
summary() { TZ=UTC msiinfo suminfo "$1" | sed -n "s/^$2: //p"; }
new_code=$(property "$new" ProductCode)
old_code=$(property "$old" ProductCode)
[ -n "$new_code" ] && [ "$new_code" != "$old_code" ] ||
  gui_fail "the two versions' product codes are not two: $new_code $old_code"
[ "$(property "$new" UpgradeCode)" = "$(property "$old" UpgradeCode)" ] ||
  gui_fail "the two versions have other upgrade codes"
[ "$(summary "$old" Created)" = "Fri Jul 14 02:40:00 2017" ] &&
  [ "$(summary "$old" 'Last saved')" = "Fri Jul 14 02:40:00 2017" ] ||
  gui_fail "the installer is not dated by SOURCE_DATE_EPOCH: $(summary "$old" Created)"
[ "$(summary "$new" 'Revision number (UUID)')" != "$(summary "$old" 'Revision number (UUID)')" ] ||
  gui_fail "two installers with one package code"
code='{0123ABCD-4567-89EF-0123-456789ABCDEF}'
cp "$new" "$work/stamped.msi"
"$stamp" "$work/stamped.msi" "$code" 0 || gui_fail "msi_summary failed on $new"
[ "$(summary "$work/stamped.msi" 'Revision number (UUID)')" = "$code" ] &&
  [ "$(summary "$work/stamped.msi" Created)" = "Thu Jan  1 00:00:00 1970" ] &&
  [ "$(summary "$work/stamped.msi" 'Last saved')" = "Thu Jan  1 00:00:00 1970" ] ||
  gui_fail "msi_summary did not set the code and the times: $(TZ=UTC msiinfo suminfo "$work/stamped.msi")"
# At most the 32 digits of the code and the two times' 8 bytes each.
changed=$({ cmp -l "$new" "$work/stamped.msi" || true; } | wc -l)
[ "$changed" -le 48 ] || gui_fail "msi_summary changed $changed bytes"
cp "$icon" "$work/not-an-installer"
! "$stamp" "$work/not-an-installer" "$code" 0 2>/dev/null &&
  cmp -s "$icon" "$work/not-an-installer" || gui_fail "msi_summary took, or changed, an icon"
# 2, compressed; 8, no elevation: Windows asks no administrator's password.
[ "$(summary "$new" Source)" = "10 (a)" ] ||
  gui_fail "the installer's summary does not say compressed, per user: $(summary "$new" Source)"
for package in "$old" "$new"; do
  payload=$work/payload/$(basename "$package")
  msiextract -C "$payload" "$package" >/dev/null || gui_fail "msiextract cannot read $package"
  [ "$(ls "$payload/Programs/Quorvane" | tr '\n' ' ')" = "LICENSE.txt README.txt quorvane.exe sample.tsv " ] ||
    gui_fail "$package holds other files: $(find "$payload")"
done
! cmp -s "$work/payload/"{"$(basename "$old")","$(basename "$new")"}/Programs/Quorvane/quorvane.exe ||
  gui_fail "the two installers hold the same program"

# A prefix of its own, made afresh, so that what the installer leaves
# behind shows against what the prefix held before.
rm -rf "$prefix"
bash "$here/wine_prefix.sh" "$prefix" || gui_fail "no Wine prefix in $prefix"
# The prefix's files and registry keys, with the server ended so that the
# registry is on disk; the keys' parts are separated by "/" here.
registry() { cat "$prefix/system.reg" "$prefix/user.reg" | sed 's/\\\\/\//g'; }
snapshot() {
  wine_stop
  (cd "$prefix/drive_c" && find . | LC_ALL=C sort) >"$work/$1.files"
  registry | sed -n 's/^\[\(.*\)\] [0-9]*$/\1/p' | LC_ALL=C sort >"$work/$1.keys"
}
snapshot before

windows_path() { local path="Z:$1"; echo "${path//\//\\}"; }
msiexec() { wine_run wine msiexec "$@" >>"$work/msiexec.log" 2>&1; }
unix_path() { wine_run wine winepath -u "$1" | tr -d '\r'; }
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall'
# entries: the product codes of the entries named Quorvane in the list of
# installed programs, the machine's and the user's.
entries() {
  local hive
  for hive in HKLM HKCU; do
    { wine_run wine reg query "$hive\\$uninstall_key" /s 2>/dev/null || true; } | tr -d '\r' |
      awk '/^HKEY_/ { key = $0 } /^    DisplayName    REG_SZ    Quorvane$/ { print key }'
  done | sed 's/.*\\//' | LC_ALL=C sort
}
# entry CODE: the entry's values, "Name=data" a line.
entry() {
  local hive
  for hive in HKLM HKCU; do
    { wine_run wine reg query "$hive\\$uninstall_key\\$1" 2>/dev/null || true; } | tr -d '\r' |
      sed -n 's/^    \([^ ]*\)    REG_[A-Z_]*    \(.*\)$/\1=\2/p'
  done
}
value() { sed -n "s/^$1=//p" <<<"$2"; }
# The installer's own form of a GUID in the registry: the first three groups
# reversed, each later byte's two digits swapped.
packed() {
  local hex=${1//[\{\}-]/}
  local out="" i
  for i in 7 6 5 4 3 2 1 0 11 10 9 8 15 14 13 12; do out+=${hex:$i:1}; done
  for ((i = 16; i < 32; i += 2)); do out+=${hex:$((i + 1)):1}${hex:$i:1}; done
  echo "$out"
}
# registered HIVE_KEY CODE: the product's registration is there. What reg
# said (in the ANSI code page, 932) goes to reg_said, for the message of a
# check that fails.
registered() {
  local status=0
  reg_said=$(wine_run wine reg query "$1\\$(packed "$2")" 2>&1) || status=$?
  reg_said=$(tr -d '\r' <<<"$reg_said" | iconv -c -f CP932 -t UTF-8 || true)
  return "$status"
}
user_products='HKCU\Software\Microsoft\Installer\Products'
machine_products='HKLM\Software\Classes\Installer\Products'

# installed PACKAGE FOLDER [machine]: the one entry is the package's, of
# its version, installed in FOLDER (a Windows path) with the package's
# files; its icon is the program's.
installed() {
  local code version
  code=$(property "$1" ProductCode)
  version=$(property "$1" ProductVersion)
  [ "$(entries)" = "$code" ] || gui_fail "the installed programs are not $code alone: $(entries)"
  local values expected folder name size product_icon bytes=0
  values=$(entry "$code")
  for expected in "DisplayName=Quorvane" "DisplayVersion=$version" \
    "Publisher=The Quorvane developers" "InstallLocation=$2" "UninstallString=MsiExec.exe /X$code"; do
    grep -qxF "$expected" <<<"$values" || gui_fail "the entry lacks $expected: $values"
  done
  folder=$(unix_path "$2")
  [ "$(ls "$folder" | tr '\n' ' ')" = "LICENSE.txt README.txt quorvane.exe sample.tsv " ] ||
    gui_fail "$2 holds other files: $(ls "$folder")"
  for name in "$work/payload/$(basename "$1")/Programs/Quorvane"/*; do
    cmp -s "$name" "$folder/$(basename "$name")" ||
      gui_fail "$2 holds another $(basename "$name") than $(basename "$1")"
    bytes=$((bytes + $(stat -c %s "$name")))
  done
  # The size in KB, rounded up. Windows computes EstimatedSize itself; Wine
  # leaves it 0 and writes the package's figure as Size.
  size=$(value Size "$values")
  [ "$size" = "$(((bytes + 1023) / 1024))" ] ||
    gui_fail "the entry's size is ${size:-missing}, not that of the files, $bytes bytes"
  # The icon of the entry is the product's, which the installer keeps.
  local products=$user_products
  [ "${3:-}" = machine ] && products=$machine_products
  product_icon=$({ wine_run wine reg query "$products\\$(packed "$code")" /v ProductIcon 2>/dev/null ||
    true; } | tr -d '\r' | sed -n 's/^    ProductIcon    REG_SZ    //p')
  [ -n "$product_icon" ] && cmp -s "$(unix_path "$product_icon")" "$icon" ||
    gui_fail "the entry has not the program's icon: '$product_icon'"
}

# Installing per user, silently, then upgrading.
user_folder() {
  local folder
  folder=$(value InstallLocation "$(entry "$1")")
  [[ "$folder" =~ ^C:\\users\\[^\\]+\\AppData\\Local\\Programs\\Quorvane\\$ ]] ||
    gui_fail "the program is not in the user's folder of programs: $folder"
  echo "$folder"
}
msiexec /i "$(windows_path "$old")" /qn || gui_fail "the installer of $older failed"
location=$(user_folder "$old_code")
installed "$old" "$location"
registered "$user_products" "$old_code" || gui_fail "$older is not registered for the user: $reg_said"
! registered "$machine_products" "$old_code" || gui_fail "$older is registered for the machine"
msiexec /i "$(windows_path "$new")" /qn || gui_fail "the installer of $version failed over $older"
[ "$(user_folder "$new_code")" = "$location" ] || gui_fail "the upgrade moved the program"
installed "$new" "$location"
! registered "$user_products" "$old_code" || gui_fail "$older stays registered"

# The shortcut: in the user's Start menu, with the icon the installer
# keeps; it starts the installed program.
mapfile -t shortcuts < <(find "$prefix/drive_c" -iname '*quorvane*.lnk')
[ "${#shortcuts[@]}" = 1 ] || gui_fail "not one shortcut: ${shortcuts[*]}"
shortcut=${shortcuts[0]}
[[ "$shortcut" == "$prefix"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs/Quorvane.lnk ]] ||
  gui_fail "the shortcut is not in the user's Start menu: $shortcut"
# A shortcut's texts (its folder, its icon) are UTF-16.
shortcut_icon=$(strings -a -el "$shortcut" | { grep -o '[A-Z]:\\.*\.ico$' || true; } | head -n 1)
[ -n "$shortcut_icon" ] && cmp -s "$(unix_path "$shortcut_icon")" "$icon" ||
  gui_fail "the shortcut has not the program's icon: '$shortcut_icon'"
"$render" "$gui_tmp/sample.bmp" --file "$sample" || gui_fail "cannot draw the sample"
# start opens the shortcut as the shell does, and ends with 0 once it has
# started the shortcut's program. It waits for no program of a shortcut,
# /wait or not, and with /wait its exit code is not the program's either
# (Wine 8 gives 0 at once, Wine 10 the number of start's arguments): the
# program is watched through its window, its exit code read from its
# process.
wine_start_quorvane wine start /unix "$shortcut"
wine_watch_exit
[ "$wine_program" = "${location}quorvane.exe" ] ||
  gui_fail "the shortcut started $wine_program, not the installed program"
gui_poll "$gui_timeout" bash -c "! kill -0 $gui_pid" || gui_fail "start did not end"
code=0
wait "$gui_pid" || code=$?
gui_pid=""
[ "$code" = 0 ] || gui_fail "start ended with $code on the shortcut"
gui_open_dialog
wine_enter_name "$keymap" "${location}sample.tsv"
wine_expect_chart "$picture" "$gui_tmp/sample.bmp" "$output/msi_sample.ppm" \
  "the program of the shortcut does not chart the installed sample"
gui_menu "$gui_wid" alt+f x
wine_wait_exit

# A downgrade is refused: the installer says why, in a message box whose
# OK ends it with 1603 (ERROR_INSTALL_FAILURE; a Unix parent sees its low
# byte), and nothing changes.
message="A newer version of Quorvane is already installed. Uninstall it to install version $older."
shows_message() { wine_query dialogs | grep -qxF "$message"; }
wine_run wine msiexec /i "$(windows_path "$old")" /qb >>"$work/msiexec.log" 2>&1 &
downgrade=$!
gui_poll "$gui_timeout" shows_message || gui_fail "the downgrade showed no message: $(wine_query dialogs)"
# Each dialog is a paragraph, its caption first.
caption=$(wine_query dialogs | awk -v RS= -F '\n' -v message="$message" '
  { for (i = 2; i <= NF; ++i) if ($i == message) { print $1; exit } }')
box=$(gui_window_named "$caption") || gui_fail "no window for the message box '$caption'"
gui_keys "$box" Return
gui_poll "$gui_timeout" bash -c "! kill -0 $downgrade" || gui_fail "the refused installer did not end"
code=0
wait "$downgrade" || code=$?
[ "$code" = $((1603 % 256)) ] || gui_fail "the refused installer ended with $code"
installed "$new" "$location"

# unchanged: the prefix holds the files it held before and no new registry
# key, but for what the installer made for itself and keeps, empty (the
# user's folder of programs, the installer's caches of packages and of the
# user's icons, the parents of its registrations), and what the shell keeps
# of the program that ran (the open dialog's last folder): none of it names
# the program or its codes.
unchanged() {
  snapshot after
  local kept='^\./(windows/Installer|users/[^/]+/AppData/(Local/Programs|Roaming/Microsoft/Installer))$'
  local files
  files=$(LC_ALL=C comm -3 "$work/before.files" "$work/after.files" | sed 's/^\t//' |
    grep -Ev "$kept" || true)
  [ -z "$files" ] || gui_fail "$1 leaves files behind, or takes them: $files"
  local installer='Software/(Microsoft/(Windows/CurrentVersion/)?|Classes/)Installer/'
  local shell='Software/Microsoft/Windows/CurrentVersion/Explorer/'
  local keys
  keys=$(LC_ALL=C comm -13 "$work/before.keys" "$work/after.keys" |
    grep -Ev "^(${installer}(Features|Products|UpgradeCodes|UserData/[^/]+/(Components|Products))|$shell.*)$" ||
    true)
  [ -z "$keys" ] || gui_fail "$1 leaves registry keys behind: $keys"
  local ours=(Quorvane "$new_code" "$old_code" "$(packed "$new_code")" "$(packed "$old_code")"
              "$(packed "$(property "$new" UpgradeCode)")")
  local word found
  for word in "${ours[@]}"; do
    found=$(registry | awk -v shell="^[[]$shell" '/^[[]/ { skip = $0 ~ shell } !skip' |
      { grep -iF -- "${word//[\{\}]/}" || true; })
    [ -z "$found" ] || gui_fail "$1 leaves $word in the registry: $found"
  done
}
msiexec /x "$(windows_path "$new")" /qn || gui_fail "the uninstall failed"
[ -z "$(entries)" ] || gui_fail "an entry stays after the uninstall: $(entries)"
unchanged "the uninstall"

# For every user, on request.
msiexec /i "$(windows_path "$new")" ALLUSERS=1 /qn || gui_fail "the installer failed for every user"
installed "$new" 'C:\Program Files\Quorvane\' machine
registered "$machine_products" "$new_code" ||
  gui_fail "$version is not registered for the machine: $reg_said"
! registered "$user_products" "$new_code" || gui_fail "$version is registered for the user alone"
msiexec /x "$(windows_path "$new")" /qn || gui_fail "the uninstall failed for every user"
unchanged "the uninstall for every user"

echo "PASS: quorvane-$version-x64.msi under Wine: per user, upgrading $older in place, its" \
  "shortcut charting the sample, refusing $older, for every user on request, and gone without trace"
