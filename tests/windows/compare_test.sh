#!/usr/bin/env bash
# compare.sh against made-up outputs: a stand-in for Wine on PATH names a
# version and prints what the case says Wine prints, so that the entries of
# each version are tried whichever Wine the machine has.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
cat >"$work/bin/wine" <<'EOF'
#!/bin/sh
if [ "$1" = --version ]; then echo "wine-$FAKE_WINE_VERSION.0 (stand-in)"; exit 0; fi
# Wine's programs end their lines in CR LF.
sed 's/$/\r/' "$1"
EOF
printf '#!/bin/sh\nexit 0\n' >"$work/bin/wineserver"
chmod +x "$work/bin/wine" "$work/bin/wineserver"

failures=0
# check NAME VERSION EXPECTED(pass|fail) LAYER WINE DIFFERENCES [MESSAGE]:
# LAYER and WINE are the lines each side prints, DIFFERENCES the list;
# MESSAGE is what a failure must say.
check() {
  local name=$1 version=$2 expected=$3 layer=$4 wine=$5 differences=$6 message=${7:-}
  local dir="$work/$name"
  mkdir "$dir"
  printf '%s' "$layer" >"$dir/layer.txt"
  printf '%s' "$wine" >"$dir/wine.txt"
  printf '%s' "$differences" >"$dir/differences"
  printf '#!/bin/sh\ncat "%s"\n' "$dir/layer.txt" >"$dir/native"
  chmod +x "$dir/native"
  local result=pass
  PATH="$work/bin:$PATH" FAKE_WINE_VERSION=$version \
    bash "$here/compare.sh" "$dir/native" "$dir/wine.txt" "$dir/prefix" "$dir/differences" \
    >"$dir/out" 2>&1 || result=fail
  if [ "$result" != "$expected" ] || { [ -n "$message" ] && ! grep -qF -- "$message" "$dir/out"; }; then
    echo "FAIL: $name under Wine $version: expected $expected${message:+ saying '$message'}, got $result:"
    sed 's/^/  /' "$dir/out"
    failures=$((failures + 1))
  fi
}

pairs='# sizes
layer: size 10
wine 8: size 12
wine 10: size 14
'
check pair-of-version-8 8 pass $'a\nsize 10\nb\n' $'a\nsize 12\nb\n' "$pairs"
check pair-of-version-10 10 pass $'a\nsize 10\nb\n' $'a\nsize 14\nb\n' "$pairs"
check pair-of-another-version 10 fail $'a\nsize 10\nb\n' $'a\nsize 12\nb\n' "$pairs" \
  "wine 10: size 12"
check pair-for-any-version 9 pass $'size 10\n' $'size 11\n' $'layer: size 10\nwine: size 11\n'
check pair-that-no-longer-occurs 8 fail $'a\nsize 10\n' $'a\nsize 10\n' "$pairs" \
  "no longer occurs: layer 'size 10', wine 'size 12'"

erase='# Wine 10 erases more
after: show
after: paint
wine 10 adds: erase
wine 10 adds: erase again

after: resize
wine adds: moved
'
ours=$'show\npaint\nbegin\nresize\nend\nshow\npaint\nbegin\n'
check added-lines-taken-out 10 pass "$ours" \
  $'show\npaint\nerase\nerase again\nbegin\nresize\nmoved\nend\nshow\npaint\nerase\nerase again\nbegin\n' \
  "$erase"
check added-lines-only-for-their-version 8 pass "$ours" $'show\npaint\nbegin\nresize\nmoved\nend\nshow\npaint\nbegin\n' \
  "$erase"
check added-lines-elsewhere 10 fail "$ours" \
  $'show\npaint\nerase\nerase again\nbegin\nresize\nmoved\nend\nshow\nerase\nerase again\npaint\nbegin\n' \
  "$erase" "our layer printed 8 lines, Wine 10 10"
check added-lines-in-part 10 fail "$ours" \
  $'show\npaint\nerase\nbegin\nresize\nmoved\nend\nshow\npaint\nbegin\n' "$erase" \
  "our layer printed 8 lines, Wine 10 9"
check added-lines-that-no-longer-occur 10 fail "$ours" \
  $'show\npaint\nerase\nerase again\nbegin\nresize\nend\nshow\npaint\nbegin\n' "$erase" \
  "no longer occur: 'moved' after 'resize'"
check added-lines-without-context 10 fail $'a\n' $'a\n' $'# why\nwine adds: b\n' \
  "follows no 'after:' line"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: the comparison takes each version's entries and Wine's added lines as listed"
