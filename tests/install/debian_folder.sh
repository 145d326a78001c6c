#!/usr/bin/env bash
# The Debian packaging agrees with the project: the newest entry of
# debian/changelog is of the version that CMakeLists.txt sets, the first
# Debian revision of that version is dated the release date set there, and
# debian/copyright is the machine-readable copyright file that the build
# makes from LICENSE.
#
#   debian_folder.sh SOURCE_DIR BUILD_DIR VERSION RELEASE_DATE
set -euo pipefail
source_dir=$1
build=$2
version=$3
release_date=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/skip.sh"
[ -d "$source_dir/debian" ] || skip_test "$source_dir has no debian/ folder, as a release tarball has none"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/lib.sh"

changelog="$source_dir/debian/changelog"
newest=$(dpkg-parsechangelog -l "$changelog" -S Version)
[[ "$newest" == "$version-"* ]] ||
  fail "debian/changelog's newest entry is $newest, not of version $version"
first=$(dpkg-parsechangelog -l "$changelog" --all --format rfc822 |
  awk -v want="$version-1" '/^Version: / { found = ($2 == want) } found && /^Timestamp: / { print $2; exit }')
[ -n "$first" ] || fail "debian/changelog has no entry $version-1"
dated=$(date -u -d "@$first" +%F)
[ "$dated" = "$release_date" ] ||
  fail "debian/changelog dates $version-1 $dated, CMakeLists.txt $release_date"
diff -u "$build/packaging/copyright" "$source_dir/debian/copyright" ||
  fail "debian/copyright is not the copyright file made from LICENSE"
echo "PASS: debian/changelog at $newest, $version-1 of $release_date; debian/copyright from LICENSE"
