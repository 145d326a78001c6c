#!/usr/bin/env bash
# The Windows download, as CPack makes it from the MinGW build: a zip of
# quorvane.exe, the sample price file, a read-me (UTF-8 with a byte order
# mark and Windows line ends, so that Notepad reads it right) and the
# licence (Windows line ends). The exe in it is a GUI-subsystem program that
# imports the real Windows libraries, asks for address space randomisation
# with a 64-bit base and for data pages that do not execute, and carries
# the icon at every size, a version resource with the project's version,
# and a manifest that names the supported Windows versions and leaves the
# ANSI code page the system's own.
#
#   windows_zip.sh MINGW_BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
cpack --config "$build/CPackConfig.cmake" -G ZIP -B "$work/package" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack -G ZIP failed"
}
name=quorvane-$version-win64
zip="$work/package/$name.zip"
[ -f "$zip" ] || fail "no $name.zip: $(ls "$work/package")"
listing=$(cmake -E tar tf "$zip" | LC_ALL=C sort | tr '\n' ' ')
[ "$listing" = "$name/LICENSE.txt $name/README.txt $name/quorvane.exe $name/sample.tsv " ] ||
  fail "the zip holds other files: $listing"
(cd "$work" && cmake -E tar xf "$zip")
cmp -s "$work/$name/sample.tsv" "$(dirname "$0")/../../data/sample.tsv" || fail "another sample.tsv"
readme="$work/$name/README.txt"
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "the read-me has no byte order mark"
[ "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")" ] || fail "the read-me has lines without CR LF"
grep -q "$version" "$readme" || fail "the read-me does not name version $version"
licence="$work/$name/LICENSE.txt"
[ "$(grep -c $'\r$' "$licence")" = "$(wc -l <"$licence")" ] || fail "the licence has lines without CR LF"
tr -d '\r' <"$licence" | cmp -s - "$(dirname "$0")/../../LICENSE" || fail "LICENSE.txt is not LICENSE"

exe=$work/$name/quorvane.exe
x86_64-w64-mingw32-objdump -p "$exe" >"$work/headers.txt" || fail "objdump cannot read the exe"
grep -q 'Subsystem.*00000002' "$work/headers.txt" || fail "the exe is not a GUI-subsystem program"
characteristics=$(sed -n 's/^DllCharacteristics[[:space:]]*//p' "$work/headers.txt")
# IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA, _DYNAMIC_BASE and _NX_COMPAT.
(((0x$characteristics & 0x160) == 0x160)) ||
  fail "the exe lacks ASLR with a 64-bit base or DEP: DllCharacteristics $characteristics"
# Randomising the base needs the relocations (data directory entry 5).
grep -Eq '^Entry 5 [0-9a-f]+ 0*[1-9a-f][0-9a-f]* Base Relocation Directory' "$work/headers.txt" ||
  fail "the exe has no base relocations"
for dll in USER32 GDI32 comdlg32 KERNEL32; do
  grep -qi "DLL Name: $dll.dll" "$work/headers.txt" || fail "the exe does not import $dll.dll"
done

resources=$work/resources.rc
x86_64-w64-mingw32-windres -i "$exe" -O rc -o "$resources" ||
  fail "windres cannot read the exe's resources"
expect() { grep -Eq "$1" "$resources" || fail "the exe's resources lack $2"; }
expect 'Has 6 elements' "an icon of six images"
for size in '\\020' '\\040' '\\060' '\\100' '\\200' '\\000'; do
  expect "\"$size$size\\\\000\\\\000\", 1, 32," "a 32-bit icon image of each size"
done
IFS=. read -r major minor patch <<<"$version"
expect "FILEVERSION $major, $minor, $patch, 0" "FILEVERSION $version"
expect "PRODUCTVERSION $major, $minor, $patch, 0" "PRODUCTVERSION $version"
expect "VALUE \"ProductName\", \"Quorvane\"" "the product name"
expect "VALUE \"ProductVersion\", \"$version\"" "the product version $version"
expect "VALUE \"FileVersion\", \"$version\"" "the file version $version"
expect '^1 24 ' "a manifest (resource 1 of type 24)"
for os in e2011457-1546-43c5-a5fe-008deee3d3f0 35138b9a-5d96-4fbd-8e2d-a2440225f93a \
  4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 \
  8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
  expect "supportedOS Id=\"\"\\{$os\\}\"\"" "supportedOS $os"
done
expect 'requestedExecutionLevel level=""asInvoker""' "the asInvoker execution level"
! grep -q '<activeCodePage' "$resources" || fail "the manifest sets an active code page"
echo "PASS: $name.zip: LICENSE.txt README.txt quorvane.exe sample.tsv; a GUI program with" \
  "ASLR and DEP, its icon, version $version and manifest"
