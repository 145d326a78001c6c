# How a script test says that it cannot run here: it prints "skipped: " and
# the reason and exits 77, which CTest reports as a skip for a test with the
# property SKIP_RETURN_CODE 77. Only what a machine may lack is a reason: a
# tool, a locale, a display or a checkout. Source it from a bash script.

# skip_test REASON...
skip_test() {
  echo "skipped: $*"
  exit 77
}

# skip_without_locale NAME: skips unless the C library has the UTF-8 locale
# NAME (say ja_JP.UTF-8).
skip_without_locale() {
  [ "$(LC_ALL=$1 locale charmap 2>/dev/null)" = UTF-8 ] ||
    skip_test "the $1 locale is missing; scripts/setup --tests makes it"
}

# skip_without_checkout DIR: skips unless git is installed and DIR is the
# top of a git checkout, as a release tarball is not (even one unpacked
# inside another checkout).
skip_without_checkout() {
  command -v git >/dev/null || skip_test "git is not installed"
  local top
  top=$(git -C "$1" -c safe.directory='*' rev-parse --show-toplevel 2>/dev/null) || top=""
  [ -n "$top" ] && [ "$top" = "$(cd "$1" && pwd -P)" ] ||
    skip_test "$1 is no git checkout (a release tarball has no history)"
}
