#!/usr/bin/env bash
# `cmake --install` into a fresh prefix puts the program and its manual page
# in place, and nothing else; the installed program runs, and man finds the
# page by name. test_install.sh CMAKE BUILD_DIR SOURCE_DIR
set -u
cmake=$1
build=$2
root=$3
source "$(dirname "$0")/../support/check_lib.sh"
prefix=$work/prefix
if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fail "cmake --install failed"
fi

installed=$(cd "$prefix" 2>/dev/null && find . ! -type d | sort)
expected=$'./bin/dexlon\n./share/man/man1/dexlon.1'
[ "$installed" = "$expected" ] || fail "installed files:"$'\n'"$installed"$'\n'"expected:"$'\n'"$expected"

program=$prefix/bin/dexlon
page=$prefix/share/man/man1/dexlon.1
[ -x "$program" ] || fail "bin/dexlon is not executable"
cmp -s "$page" "$root/docs/dexlon.1" || fail "the installed page differs from docs/dexlon.1"

version=$("$program" --version </dev/null 2>&1) || fail "the installed dexlon --version failed"
[ "$version" = "$("$build/dexlon" --version)" ] || fail "the installed dexlon says: $version"

found=$(man --manpath="$prefix/share/man" -w dexlon 2>&1)
[ "$found" = "$page" ] || fail "man -w dexlon found: $found"

[ $failed -eq 0 ] && echo "installed: bin/dexlon, share/man/man1/dexlon.1"
exit $failed
