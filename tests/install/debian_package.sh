#!/usr/bin/env bash
# The Debian package of the build, as CPack makes it: its name, exactly the
# expected files under /usr, dependencies that include the GTK library and a
# Japanese font for the menus, a desktop entry that starts /usr/bin/quorvane,
# a machine-readable copyright file with the Expat licence, no lintian error
# or warning and no hardening tag even among lintian's pedantic and
# informational ones. Installed by dpkg into a private root, then again over
# itself, it holds those files; removed, it leaves none behind.
#
#   debian_package.sh BUILD_DIR VERSION EXPECTED_FILES
set -euo pipefail
build=$1
version=$2
expected=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/lib.sh"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB failed"
}
deb="$work/package/quorvane_${version}_amd64.deb"
[ -f "$deb" ] || fail "no package $(basename "$deb"): $(ls "$work/package")"

sed 's|^|usr/|' "$expected" >"$work/expected"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort |
  diff -u "$work/expected" - || fail "the package holds other files"
depends=$(dpkg-deb -f "$deb" Depends)
# The libraries' packages by the names this release gives them, as the
# packages that hold them here tell (Debian 13 calls GTK's libgtk-3-0t64).
for library in libc.so.6 libgtk-3.so.0; do
  package=$(dpkg-query -S "*/$library" | sed -n "s/^\([^:]*\):$(dpkg --print-architecture): .*/\1/p" | head -n 1)
  [ -n "$package" ] || fail "no installed package holds $library"
  [[ ",$depends" == *", $package "* || ",$depends" == *",$package "* ]] ||
    fail "the package does not depend on $package ($library): $depends"
done

[[ ", $depends," == *", fonts-ipafont-gothic | fonts-japanese-gothic,"* ]] ||
  fail "the package does not depend on a Japanese font: $depends"

dpkg-deb -x "$deb" "$work/contents"
grep -qx 'Exec="/usr/bin/quorvane"' "$work/contents/usr/share/applications/"*.desktop ||
  fail "the desktop entry does not start /usr/bin/quorvane: $(grep Exec "$work/contents/usr/share/applications/"*.desktop)"
copyright="$work/contents/usr/share/doc/quorvane/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no Expat licence"

lintian --fail-on error,warning --pedantic --display-info "$deb" >"$work/lintian.log" 2>&1 || {
  cat "$work/lintian.log" >&2
  fail "lintian found errors or warnings"
}
! grep -E ' hardening-' "$work/lintian.log" || fail "lintian names missing hardening"

root="$work/root"
dpkg_root "$root"
for round in first second; do
  dpkg_in_root "$root" --install "$deb"
  (cd "$root" && find usr -type f | LC_ALL=C sort) | diff -u "$work/expected" - ||
    fail "the $round install holds other files"
done
dpkg_in_root "$root" --remove quorvane
left=$(files_in_root "$root")
[ -z "$left" ] || fail "removing the package left: $left"
echo "PASS: $(basename "$deb"), $(wc -l <"$expected") files, Depends: $depends; lintian clean," \
  "no hardening tag;" \
  "installed twice and removed without a trace"
