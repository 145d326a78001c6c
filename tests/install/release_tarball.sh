#!/usr/bin/env bash
# The release tarball, quorvane-VERSION.tar.gz: the README's command
# (cmake --workflow --preset source) in a clone of the checkout gives the
# same bytes as the tarball made here under another umask, time zone and
# git configuration. It holds exactly the committed files but debian/, under
# one top folder, and the commit's time, from which a build of the unpacked
# tree, with no history of its own and inside a checkout of another
# history, dates its packages. There, the test that needs a checkout skips
# and says why.
#
#   release_tarball.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/skip.sh"
skip_without_checkout "$source_dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/lib.sh"

name=quorvane-$version
git=(git -C "$source_dir" -c "safe.directory=$source_dir")
head=$("${git[@]}" rev-parse HEAD)
commit_time=$("${git[@]}" log -1 --format=%ct HEAD)

run() {
  "$@" >>"$work/log" 2>&1 || {
    tail -n 40 "$work/log" >&2
    fail "$* failed"
  }
}

clone="$work/another clone"
run git clone -q "$source_dir" "$clone"
run git -C "$clone" checkout -q --detach "$head"
(cd "$clone" && run cmake --workflow --preset source)
tarball="$clone/build/source/$name.tar.gz"
[ -f "$tarball" ] || fail "the workflow made no $name.tar.gz: $(ls "$clone/build/source")"

# A git configuration that would change the files' modes and line ends,
# were it taken.
cat >"$work/gitconfig" <<'EOF'
[tar]
	umask = 0
[core]
	autocrlf = true
	eol = crlf
EOF
(umask 077 && GIT_CONFIG_GLOBAL="$work/gitconfig" TZ=JST-9 run cmake -DSOURCE_DIR="$source_dir" \
  -DNAME="$name" -DOUTPUT_DIR="$work/here" -P "$source_dir/packaging/source_tarball.cmake")
cmp "$tarball" "$work/here/$name.tar.gz" ||
  fail "the tarball of the clone and that made here differ"

tar -tzf "$tarball" | grep -v '/$' | LC_ALL=C sort >"$work/listing"
"${git[@]}" ls-tree -r --name-only HEAD | grep -v '^debian/' | sed "s|^|$name/|" | LC_ALL=C sort |
  diff -u - "$work/listing" || fail "the tarball holds other files than the commit's, debian/ aside"
tar -tvzf "$tarball" | awk '$1 !~ /^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x)$/' | grep . &&
  fail "the tarball has files of other modes than 644 and 755"
tar -xzOf "$tarball" "$name/packaging/commit_time.cmake" |
  grep -qF "set(QUORVANE_COMMIT_TIME \"$commit_time\")" ||
  fail "the tarball does not carry the commit's time $commit_time"

# Unpacked inside a checkout whose last commit is from 2001.
outer="$work/outer"
run git init -q "$outer"
GIT_COMMITTER_DATE=@1000000000 GIT_AUTHOR_DATE=@1000000000 run git -C "$outer" \
  -c user.name=test -c user.email=test@example.org commit -q --allow-empty -m outer
tar -xzf "$tarball" -C "$outer"
unpacked="$outer/$name"
(cd "$unpacked" && run cmake --preset release)
cat >"$work/time.cmake" <<EOF
include("$unpacked/build/release/packaging/package_time.cmake")
message("\$ENV{SOURCE_DATE_EPOCH}")
EOF
dated=$(env -u SOURCE_DATE_EPOCH cmake -P "$work/time.cmake" 2>&1)
[ "$dated" = "$commit_time" ] ||
  fail "a build of the unpacked tarball dates its packages $dated, not $commit_time"

code=0
bash "$unpacked/tests/install/reproducible.sh" "$unpacked" "$unpacked/build/release" \
  >"$work/skip.log" 2>&1 || code=$?
[ "$code" -eq 77 ] && grep -q '^skipped: .*no git checkout' "$work/skip.log" || {
  cat "$work/skip.log" >&2
  fail "without a checkout install_reproducible ended with code $code and did not say why"
}
echo "PASS: $name.tar.gz, $(wc -l <"$work/listing") files, the same bytes from a clone by" \
  "cmake --workflow --preset source; its packages dated $commit_time without a checkout," \
  "where install_reproducible skips"
