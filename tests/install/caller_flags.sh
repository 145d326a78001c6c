#!/usr/bin/env bash
# The flags a caller passes win. The project is configured afresh with the
# flags of each case below in the environment, as a distribution's build
# passes them, and the commands that compile one source and link the
# program must carry the caller's flags, and the project's hardening and
# link-time optimisation only for what the caller left open, never both.
# With CPPFLAGS=-D_FORTIFY_SOURCE=3, handed to CMake as they are or folded
# into CXXFLAGS as debhelper does, the source compiles without a word of a
# redefined macro and level 3 holds.
#
#   caller_flags.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

object=market/CMakeFiles/market.dir/price_series.cpp.o

# configure NAME BUILD_TYPE CPPFLAGS CXXFLAGS LDFLAGS: a build folder of the
# program alone; its compile and link commands go to NAME.compile and
# NAME.link, one word a line.
configure() {
  local build="$work/$1"
  env -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS \
    ${3:+CPPFLAGS="$3"} ${4:+CXXFLAGS="$4"} ${5:+LDFLAGS="$5"} \
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$2" \
    -DQUORVANE_TESTS=OFF >"$work/$1.log" 2>&1 || {
    cat "$work/$1.log" >&2
    echo "FAIL: configuring $1" >&2
    exit 1
  }
  ninja -C "$build" -t commands "$object" | tail -n 1 | tr -s ' ' '\n' | sed '/^$/d' >"$work/$1.compile"
  ninja -C "$build" -t commands app/quorvane | tail -n 1 | tr -s ' ' '\n' | sed '/^$/d' >"$work/$1.link"
}

# expect NAME compile|link COUNT REGEX: COUNT words of the command match.
expect() {
  local found
  found=$(grep -cxE -- "$4" "$work/$1.$2" || true)
  [ "$found" -eq "$3" ] ||
    fail "$1: the $2 command has $found words like '$4', not $3: $(grep -xE -- "$4" "$work/$1.$2" | tr '\n' ' ')"
}

# fortify_level NAME: the _FORTIFY_SOURCE that the compile command defines.
fortify_level() {
  local words
  mapfile -t words <"$work/$1.compile"
  local command=() i
  for ((i = 0; i < ${#words[@]}; i++)); do
    case "${words[$i]}" in
      -o | -c | -MT | -MF) i=$((i + 1)) ;;
      -MD) ;;
      *) command+=("${words[$i]}") ;;
    esac
  done
  (cd "$work/$1" && "${command[@]}" -dM -E -x c++ - </dev/null) | sed -n 's/^#define _FORTIFY_SOURCE //p'
}

# Control-flow protection is x86's: elsewhere the compiler refuses it and
# the project adds none.
cet=0
c++ -fcf-protection -x c++ -c /dev/null -o /dev/null 2>/dev/null && cet=1

dpkg_cxxflags="-g -O2 -fstack-protector-strong -Wformat -Werror=format-security"
dpkg_cppflags="-Wdate-time -D_FORTIFY_SOURCE=3"
configure cmake None "$dpkg_cppflags" "$dpkg_cxxflags" "-Wl,-z,relro"
configure debhelper None "$dpkg_cppflags" "$dpkg_cxxflags $dpkg_cppflags" "-Wl,-z,relro"
for name in cmake debhelper; do
  expect $name compile 1 '-D_FORTIFY_SOURCE.*'
  expect $name compile 1 '-D_FORTIFY_SOURCE=3'
  expect $name compile 1 '-Wdate-time'
  expect $name compile 1 '-fstack-protector.*'
  expect $name compile $cet '-fcf-protection'
  expect $name compile 1 '-fPIE'
  expect $name compile 1 '-flto.*'
  expect $name link 1 '-Wl,-z,relro'
  expect $name link 1 '-Wl,-z,now'
  expect $name link 1 '-pie'
  expect $name link 1 '-flto.*'
  level=$(fortify_level $name)
  [ "$level" = 3 ] || fail "$name: _FORTIFY_SOURCE is '$level', not 3"
  ninja -C "$work/$name" "$object" >"$work/$name.build" 2>&1 || {
    cat "$work/$name.build" >&2
    fail "$name: $object does not compile"
  }
  ! grep -i 'redefined' "$work/$name.build" || fail "$name: a macro is redefined"
done

# Every feature turned off by the caller stays off.
configure off None "" "-O2 -fno-stack-protector -fcf-protection=none -U_FORTIFY_SOURCE -fno-pie -fno-lto" \
  "-no-pie -Wl,-z,norelro -Wl,-z,lazy -fno-lto"
expect off compile 0 '-fstack-protector-strong'
expect off compile 0 '-fcf-protection(=full)?'
expect off compile 0 '-D_FORTIFY_SOURCE.*'
expect off compile 0 '-fPIE'
# The caller's own, and none of CMake's besides.
expect off compile 1 '-fno-pie'
expect off link 1 '-no-pie'
expect off compile 0 '-flto=.*'
expect off link 0 '-pie'
expect off link 0 '-Wl,-z,(relro|now)'
expect off link 0 '-flto=.*'
[ -z "$(fortify_level off)" ] || fail "off: _FORTIFY_SOURCE is defined"

# Without flags of the caller's: the project's own, fortified calls only
# where the build is optimised, link-time optimisation in every build type
# but Debug.
configure own RelWithDebInfo "" "" ""
configure debug Debug "" "" ""
for name in own debug; do
  expect $name compile 1 '-fstack-protector-strong'
  expect $name compile $cet '-fcf-protection'
  # A library's code too is compiled for an executable, not a shared library.
  expect $name compile 1 '-fPIE'
  expect $name compile 0 '-fPIC'
  expect $name link 1 '-pie'
  expect $name link 1 '-Wl,-z,relro'
  expect $name link 1 '-Wl,-z,now'
done
expect own compile 1 '-D_FORTIFY_SOURCE=2'
expect own compile 1 '-flto.*'
expect debug compile 0 '-D_FORTIFY_SOURCE.*'
expect debug compile 0 '-flto.*'

[ "$failures" -eq 0 ] || exit 1
echo "PASS: the caller's flags win, each feature of the project's added only where they leave it" \
  "open; CPPFLAGS=-D_FORTIFY_SOURCE=3 holds, passed to CMake or folded as debhelper does"
