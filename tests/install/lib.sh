# Shared by the tests of the packages: a root of dpkg's own for installing
# a package, and the failure message. Source it from a bash script running
# with `set -euo pipefail`, after setting `work` to its scratch folder.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# dpkg_root ROOT: makes ROOT a root of its own. dpkg's database there starts
# empty, so a package's dependencies are not looked for, and nothing done
# there reaches this system; a user who is not root works in it as root
# through fakeroot.
dpkg_root() {
  mkdir -p "$1/var/lib/dpkg/info" "$1/var/lib/dpkg/updates"
  touch "$1/var/lib/dpkg/status"
}

# dpkg_in_root ROOT ARGUMENT...: dpkg in that root; its output is shown only
# when it fails.
dpkg_in_root() {
  local root=$1
  shift
  local as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(fakeroot)
  PATH="$PATH:/usr/sbin:/sbin" "${as_root[@]}" dpkg --root="$root" --log="$work/dpkg.log" \
    --force-not-root --force-depends "$@" >>"$work/dpkg.out" 2>&1 || {
    cat "$work/dpkg.out" >&2
    fail "dpkg $* failed"
  }
}

# files_in_root ROOT: what is in the root besides dpkg's database.
files_in_root() { (cd "$1" && find . -path ./var -prune -o -print | sed -n 's|^\./||p' | LC_ALL=C sort); }
