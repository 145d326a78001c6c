#!/usr/bin/env bash
# The packages are reproducible: the Debian package, the Windows zip and the
# Windows installer of this build are byte for byte those that a copy of the
# checkout at another path gives, built later from nothing with the README's
# presets (release; the msi workflow, which builds mingw) and packed in
# another time zone. The copy holds the files git knows of (committed or
# not) and the history, which dates the packages.
#
#   reproducible.sh SOURCE_DIR BUILD_DIR [WINDOWS_BUILD_DIR]
set -euo pipefail
source_dir=$1
build=$2
windows_build=${3:-}
source "$(dirname "$0")/../support/skip.sh"
# The copy is made of what git knows, and dated by its history.
skip_without_checkout "$source_dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

copy="$work/another checkout"
mkdir -p "$copy"
(cd "$source_dir" && { git ls-files -z -c -o --exclude-standard; printf '.git\0'; } |
  tar --null -T - -cf -) | tar -xf - -C "$copy"

run() {
  "$@" >>"$work/log" 2>&1 || {
    tail -n 40 "$work/log" >&2
    fail "$* failed"
  }
}

# package GENERATOR BUILD_DIR OUTPUT_DIR [TZ]: prints the package CPack made.
package() {
  local zone=()
  [ -z "${4:-}" ] || zone=(TZ="$4")
  run env "${zone[@]}" cpack --config "$2/CPackConfig.cmake" -G "$1" -B "$3"
  find "$3" -maxdepth 1 \( -name '*.deb' -o -name '*.zip' -o -name '*.msi' \) | head -n 1
}

# same KIND FIRST SECOND: on a difference, names the members that differ.
same() {
  cmp -s "$2" "$3" && return 0
  mkdir -p "$work/one" "$work/two"
  if [ "$1" = deb ]; then
    dpkg-deb -R "$2" "$work/one"
    dpkg-deb -R "$3" "$work/two"
  elif [ "$1" = msi ]; then
    msidiff "$2" "$3" >&2 || true
    (cd "$work/one" && msidump -s "$2" >/dev/null)
    (cd "$work/two" && msidump -s "$3" >/dev/null)
  else
    (cd "$work/one" && cmake -E tar xf "$2")
    (cd "$work/two" && cmake -E tar xf "$3")
  fi
  diff -r "$work/one" "$work/two" >&2 || true
  fail "the $1 of $build and that of the copy differ"
}

built=()
(cd "$copy" && run cmake --preset release && run cmake --build build/release -j "$jobs")
deb=$(package DEB "$build" "$work/deb")
same deb "$deb" "$(package DEB "$copy/build/release" "$work/deb-copy" JST-9)"
built+=("$(basename "$deb")")

if [ -n "$windows_build" ]; then
  (cd "$copy" && run env TZ=JST-9 cmake --workflow --preset msi)
  zip=$(package ZIP "$windows_build" "$work/zip")
  same zip "$zip" "$(package ZIP "$copy/build/mingw" "$work/zip-copy" JST-9)"
  built+=("$(basename "$zip")")
  msi=$(package External "$windows_build" "$work/msi")
  same msi "$msi" "$copy/build/mingw/$(basename "$msi")"
  built+=("$(basename "$msi")")
fi
echo "PASS: ${built[*]}: the same bytes from '$copy', built again"
