#!/usr/bin/env bash
# The test command's check of the tree, on a repository of its own: files
# that were there before the run pass, a file the run leaves fails it and is
# named (also in a new directory, also one the .gitignore hides), a build
# tree's files do not count. test_new_files.sh SOURCE_DIR
set -u
root=$1
source "$(dirname "$0")/../support/check_lib.sh"
repo=$work/repo
mkdir -p "$repo/scripts"
cp "$root/scripts/new_files.sh" "$repo/scripts/"
printf '/build*/\n*.prn\n' >"$repo/.gitignore"
git -C "$repo" init -q
git -C "$repo" add .
git -C "$repo" -c user.name=t -c user.email=t@t commit -qm start
touch "$repo/already-here"
check=$repo/scripts/new_files.sh

"$check" snapshot "$work/before" || fail "snapshot failed"
"$check" check "$work/before" >"$work/out" 2>&1 || fail "an untouched tree fails: $(cat "$work/out")"

mkdir -p "$repo/build-plain/tests" "$repo/new dir"
touch "$repo/build-plain/tests/made" "$repo/new dir/72,1m)T'" "$repo/dexlon.prn" "$repo/already-here"
if "$check" check "$work/before" >"$work/out" 2>&1; then
  fail "new files pass the check"
fi
expected=$'== the run left new files in the tree:\ndexlon.prn\nnew dir/72,1m)T\''
[ "$(cat "$work/out")" = "$expected" ] || fail "the check says:"$'\n'"$(cat "$work/out")"

rm -rf "$repo/new dir" "$repo/dexlon.prn"
"$check" check "$work/before" >"$work/out" 2>&1 || fail "a tree cleaned again fails: $(cat "$work/out")"

[ $failed -eq 0 ] && echo "new files in the tree are named and fail the run"
exit $failed
