#!/usr/bin/env bash
# `cpack -G DEB` in the build tree makes a Debian package holding exactly the
# program and its manual page under /usr, with the libraries it links as
# dependencies. Where the test runs as root and no dexlon package or
# /usr/bin/dexlon is there already, the package is installed (the program
# runs, man finds the page) and removed again, leaving the machine as it was.
# system_debian_package.sh DEXLON (the build tree is the program's directory)
set -u
build=$(dirname "$(realpath "$1")")
root=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || {
    echo "skipped: $tool is not installed"
    exit 77
  }
done
source "$(dirname "$0")/../support/check_lib.sh"
if ! (cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out") \
  >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB failed"
  exit 1
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || {
  echo "FAIL: cpack made: ${debs[*]}"
  exit 1
}
deb=${debs[0]}

files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
expected=$'./usr/bin/dexlon\n./usr/share/man/man1/dexlon.1'
[ "$files" = "$expected" ] || fail "the package holds:"$'\n'"$files"$'\n'"expected:"$'\n'"$expected"
mode=$(dpkg-deb --contents "$deb" | awk '$6 == "./usr/bin/dexlon" {print $1}')
[ "$mode" = "-rwxr-xr-x" ] || fail "usr/bin/dexlon has mode $mode"
[ "$(dpkg-deb --field "$deb" Package)" = dexlon ] || fail "package name: $(dpkg-deb --field "$deb" Package)"
depends=$(dpkg-deb --field "$deb" Depends)
[[ "$depends" == *libncursesw6* ]] || fail "Depends lacks ncurses: $depends"
mkdir "$work/unpacked"
dpkg-deb --extract "$deb" "$work/unpacked"
cmp -s "$work/unpacked/usr/share/man/man1/dexlon.1" "$root/docs/dexlon.1" ||
  fail "the packaged page differs from docs/dexlon.1"
version=$("$work/unpacked/usr/bin/dexlon" --version </dev/null 2>&1)
[ "$version" = "$("$build/dexlon" --version)" ] || fail "the packaged dexlon says: $version"

installed_here() {
  [ "$(id -u)" -eq 0 ] || {
    echo "not root: the package is not installed"
    return 1
  }
  if dpkg-query -W -f='${Status}' dexlon 2>/dev/null | grep -q installed || [ -e /usr/bin/dexlon ]; then
    echo "a dexlon is installed here already: the package is not installed over it"
    return 1
  fi
  return 0
}
# One install at a time: other test runs on this machine do the same.
exec 9>/tmp/dexlon-debian-package-test.lock
flock -w 300 9 || fail "no turn to install the package within 5 minutes"
if [ $failed -eq 0 ] && installed_here; then
  apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -qq -y "$@"; }
  if apt_get install --no-install-recommends "$deb" >"$work/apt.log" 2>&1; then
    [ "$(/usr/bin/dexlon --version </dev/null 2>&1)" = "$version" ] || fail "the installed dexlon"
    found=$(man -w dexlon 2>&1)
    [ "$found" = /usr/share/man/man1/dexlon.1 ] || fail "man -w dexlon found: $found"
    apt_get purge dexlon >>"$work/apt.log" 2>&1 || fail "the package would not go: $(cat "$work/apt.log")"
    dpkg-query -W -f='${Status}' dexlon 2>/dev/null | grep -q installed && fail "still installed"
    [ -e /usr/bin/dexlon ] || [ -e /usr/share/man/man1/dexlon.1 ] && fail "files left behind"
  else
    cat "$work/apt.log"
    fail "apt-get install of the package failed"
  fi
fi

[ $failed -eq 0 ] && echo "the package holds bin/dexlon and its page under /usr"
exit $failed
