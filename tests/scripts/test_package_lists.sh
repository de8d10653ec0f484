#!/usr/bin/env bash
# run.sh, on a machine that has none of the packages, asks apt-get for what
# building and running the editor needs and for no test tool; test.sh asks
# for the test tools too. apt-get, dpkg-query, cmake and ctest are stand-ins
# that record what they are asked, in a copy of scripts/ of its own.
# test_package_lists.sh SOURCE_DIR
set -u
root=$1
source "$(dirname "$0")/../support/check_lib.sh"
mkdir -p "$work/tree/build" "$work/bin"
cp -r "$root/scripts" "$work/tree/"
printf '#!/bin/sh\nexit 0\n' >"$work/tree/build/dexlon"
chmod +x "$work/tree/build/dexlon"
stub() {
  printf '#!/bin/sh\n%s\n' "$2" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}
stub dpkg-query 'exit 1'
stub apt-get 'case "$*" in *" install "*) echo "$*" >>"$ASKED";; esac; exit 0'
stub sudo 'exec "$@"'
stub cmake 'exit 0'
stub ctest 'exit 0'
stub clang++ 'exit 0'
stub git 'exit 0'

asked_by() {
  : >"$work/asked"
  (cd "$work" && PATH="$work/bin:$PATH" ASKED="$work/asked" "$work/tree/scripts/$1" "${@:2}") \
    >"$work/out" 2>&1 || { cat "$work/out"; fail "$1 failed"; }
  tr ' ' '\n' <"$work/asked" | grep -v '^-' | sort -u
}
has() { grep -qx "$2" <<<"$1"; }

editor=(cmake ninja-build g++ pkg-config libncurses-dev libblkid-dev libtsk-dev dosfstools mtools)
tests_only=(clang libclang-rt-dev libgtest-dev tmux mandoc groff-base man-db perl python3 dpkg-dev)

run_asks=$(asked_by run.sh target.img)
for p in "${editor[@]}"; do has "$run_asks" "$p" || fail "run.sh does not install $p"; done
for p in "${tests_only[@]}"; do has "$run_asks" "$p" && fail "run.sh installs $p, a test tool"; done

test_asks=$(asked_by test.sh)
for p in "${editor[@]}" "${tests_only[@]}"; do
  has "$test_asks" "$p" || fail "test.sh does not install $p"
done

[ $failed -eq 0 ] && echo "run.sh asks for the editor's packages only; test.sh for the tests' too"
exit $failed
