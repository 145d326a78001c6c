#!/usr/bin/env bash
# The Debian source package, built as a distribution builds it: the release
# tarball of the last commit as the upstream tarball, its debian/ beside
# it, in a clean tree whose path holds a space, by dpkg-buildpackage with
# the tests, and again in another clean tree with DEB_BUILD_OPTIONS=nocheck
# and the nocheck profile.
#
# With the tests, the build runs the unit, end-to-end and soak tests and no
# other, after a configure step that looked for no tool of the other tests,
# and it optimises at link time. Without them it looks for no GoogleTest and
# runs none, and it makes the same bytes. lintian finds nothing but what
# only an upload can mend (listed below with the reason). The package holds
# the files of the package that CPack makes from this build, with the same
# modes and contents (the program aside, which other flags built) and the
# Debian change log besides; it has the same dependencies and description.
# Each package installs into a root of dpkg's own, where its program starts,
# charts the sample it installed through File > Open and ends through
# File > Exit, and removing it leaves nothing.
#
#   debian_source_package.sh SOURCE_DIR BUILD_DIR VERSION GUI_PICTURE RENDER_CHART JOBS
#                            OUTPUT_DIR
set -euo pipefail
source_dir=$1
build=$2
version=$3
picture=$4
render=$5
jobs=$6
output=$7
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/skip.sh"
# The tarball is made of the last commit.
skip_without_checkout "$source_dir"
source "$here/../gui/lib.sh"
source "$here/lib.sh"

gui_start_xvfb
work=$gui_tmp
export HOME=$work/home
mkdir -p "$HOME"
name=quorvane-$version
git=(git -C "$source_dir" -c "safe.directory=$source_dir")
architecture=$(dpkg --print-architecture)

run() {
  "$@" >>"$work/log" 2>&1 || {
    tail -n 40 "$work/log" >&2
    fail "$* failed"
  }
}

run cmake -DSOURCE_DIR="$source_dir" -DNAME="$name" -DOUTPUT_DIR="$work/release" \
  -P "$source_dir/packaging/source_tarball.cmake"

# clean_tree FOLDER: the upstream tarball under Debian's name, unpacked, and
# the committed debian/ in it.
clean_tree() {
  mkdir -p "$1"
  cp "$work/release/$name.tar.gz" "$1/quorvane_$version.orig.tar.gz"
  tar -xzf "$1/quorvane_$version.orig.tar.gz" -C "$1"
  "${git[@]}" archive --prefix=debian/ HEAD:debian | tar -x -C "$1/$name"
}

# package FOLDER BUILD_OPTIONS [dpkg-buildpackage options]: builds in the
# clean tree, with the log in FOLDER/build.log; prints the seconds it took.
package() {
  local folder=$1 options=$2
  shift 2
  local start=$SECONDS
  (cd "$folder/$name" &&
    env -u SOURCE_DATE_EPOCH -u DEB_BUILD_PROFILES -u MAKEFLAGS -u CFLAGS -u CXXFLAGS \
      -u CPPFLAGS -u LDFLAGS DEB_BUILD_OPTIONS="$options parallel=$jobs" \
      dpkg-buildpackage -us -uc "$@") >"$folder/build.log" 2>&1 || {
    tail -n 60 "$folder/build.log" >&2
    fail "dpkg-buildpackage $* failed in $folder (log above)"
  }
  echo $((SECONDS - start))
}

checked="$work/a clean tree"
unchecked="$work/another clean tree"
clean_tree "$checked"
clean_tree "$unchecked"
revision=$(dpkg-parsechangelog -l "$checked/$name/debian/changelog" -S Version)
checked_seconds=$(package "$checked" "")
unchecked_seconds=$(package "$unchecked" nocheck -Pnocheck)
deb="$checked/quorvane_${revision}_$architecture.deb"
changes="$checked/quorvane_${revision}_$architecture.changes"
[ -f "$deb" ] && [ -f "$changes" ] || fail "no $(basename "$deb") or .changes: $(ls "$checked")"

log="$checked/build.log"
grep -q -- ' -flto' "$log" || fail "the build does not optimise at link time: no -flto in its log"
labels=$(sed -n '/^Label Time Summary:/,/^$/s/^\([a-z0-9]*\) *=.*/\1/p' "$log" | tr '\n' ' ')
[ "$labels" = "e2e soak unit " ] || fail "the build ran the tests labelled '$labels', not e2e, soak and unit"
grep -Eq '^100% tests passed, 0 tests failed out of [1-9]' "$log" || fail "the build's tests did not all pass"
cache=$(echo "$checked/$name"/obj-*/CMakeCache.txt)
looked=$(grep -E '^QUORVANE_PROGRAM_' "$cache" || true)
[ -z "$looked" ] || fail "the build's configure step looked for the other tests' tools: $looked"
! grep -q 'Test #' "$unchecked/build.log" || fail "the nocheck build ran tests"
! grep -q '^GTest_DIR' "$unchecked/$name"/obj-*/CMakeCache.txt || fail "the nocheck build looked for GoogleTest"
for made in "quorvane_${revision}_$architecture.deb" "quorvane_$revision.dsc"; do
  cmp -s "$checked/$made" "$unchecked/$made" || fail "$made differs with and without the tests"
done

# What only an upload, or an address the project has yet to publish, can
# give: the bug that asks for the package (ITP), and the addresses of the
# repository and the bug tracker. And one that no single value mends: the
# policy version declared is the newest that Debian 12's lintian knows,
# which Debian 13's finds out of date (a newer one, Debian 12's would warn
# of as unknown).
upload_only='initial-upload-closes-no-bugs|upstream-metadata-missing-bug-tracking'
upload_only+='|upstream-metadata-missing-repository|out-of-date-standards-version'
lintian --pedantic --display-info --fail-on none "$changes" >"$work/lintian.log" 2>&1 || {
  cat "$work/lintian.log" >&2
  fail "lintian could not check $(basename "$changes")"
}
if grep -E '^[EWIPX]: ' "$work/lintian.log" | grep -vE ": ($upload_only)( |$)" >&2; then
  fail "lintian finds the above in $(basename "$changes")"
fi

# The same package as CPack's, the program and the Debian change log aside.
run cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/cpack"
cpack_deb=$(echo "$work/cpack"/*.deb)
listing() { dpkg-deb -c "$1" | awk '$6 != "./" { sub(/^\.\//, "", $6); print $1, $6 }' | LC_ALL=C sort -k 2; }
debian_log=usr/share/doc/quorvane/changelog.Debian.gz
listing "$deb" | grep -vx -- "-rw-r--r-- $debian_log" >"$work/debian.listing" || true
listing "$deb" | grep -qx -- "-rw-r--r-- $debian_log" || fail "the package has no $debian_log"
listing "$cpack_deb" | diff -u - "$work/debian.listing" ||
  fail "the package's files or their modes are not those of CPack's"
dpkg-deb -x "$deb" "$work/debian"
dpkg-deb -x "$cpack_deb" "$work/cpack-files"
while read -r _ path; do
  [ -f "$work/cpack-files/$path" ] && [ "$path" != usr/bin/quorvane ] || continue
  cmp -s "$work/cpack-files/$path" "$work/debian/$path" || fail "$path differs from CPack's"
done <"$work/debian.listing"
for field in Depends Description Section Priority; do
  [ "$(dpkg-deb -f "$deb" "$field")" = "$(dpkg-deb -f "$cpack_deb" "$field")" ] ||
    fail "the package's $field is not CPack's: $(dpkg-deb -f "$deb" "$field")"
done

# Installed, each package's program does the whole job.
for kind in debian cpack; do
  root="$work/root-$kind"
  made=$deb
  [ "$kind" = debian ] || made=$cpack_deb
  dpkg_root "$root"
  dpkg_in_root "$root" --install "$made"
  sample="$root/usr/share/doc/quorvane/examples/sample.tsv"
  expected="$work/expected.bmp"
  "$render" "$expected" --file "$sample" || fail "the render tool could not draw $sample"
  gui_start_program "$root/usr/bin/quorvane"
  gui_open_path "$sample"
  gui_expect_chart "$picture" "$expected" "$output" "debian_source_package_$kind"
  gui_menu "$gui_wid" alt+f x
  gui_wait_exit
  dpkg_in_root "$root" --remove quorvane
  left=$(files_in_root "$root")
  [ -z "$left" ] || fail "removing the $kind package left: $left"
done
echo "PASS: $(basename "$deb") from $name.tar.gz in '$checked' (${checked_seconds} s with the" \
  "unit, e2e and soak tests) and the same bytes with nocheck (${unchecked_seconds} s); lintian" \
  "clean but for what an upload gives; CPack's files and dependencies; both programs chart the sample"
