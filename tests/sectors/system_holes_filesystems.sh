#!/usr/bin/env bash
# The table of holes cases (tests/sectors/holes_test.cpp) once more on xfs
# and btrfs, each made by its mkfs in an image mounted over a loop device;
# a file system that cannot be made or mounted here is skipped with a
# message. system_holes_filesystems.sh DEXLON (the unit tests lie beside it).
set -u
tests=$(dirname "$(realpath "$1")")/tests/test_sectors
[ -x "$tests" ] || { echo "skipped: $tests is not built"; exit 77; }
if [ "$(id -u)" != 0 ]; then
  echo "skipped: mounting over a loop device needs root"
  exit 77
fi
work=$(mktemp -d)
mounted=()
cleanup() {
  # A mount still busy is detached lazily rather than left behind.
  for m in "${mounted[@]}"; do umount "$m" || umount -l "$m"; done
  rm -rf "$work"
}
trap cleanup EXIT

dirs=""
for fs in xfs btrfs; do
  if ! command -v "mkfs.$fs" >/dev/null; then
    echo "skipped $fs: mkfs.$fs is not installed"
    continue
  fi
  truncate -s 512M "$work/$fs.img"
  if ! "mkfs.$fs" -q "$work/$fs.img" >/dev/null 2>&1 && ! "mkfs.$fs" "$work/$fs.img" >/dev/null 2>&1; then
    echo "skipped $fs: mkfs.$fs failed"
    continue
  fi
  mkdir "$work/$fs"
  # mount -o loop attaches the loop device and detaches it at umount.
  if ! mount -o loop "$work/$fs.img" "$work/$fs" 2>"$work/mount.err"; then
    echo "skipped $fs: it cannot be mounted here ($(cat "$work/mount.err"))"
    continue
  fi
  mounted+=("$work/$fs")
  dirs="$dirs:$work/$fs"
done
[ -n "$dirs" ] || { echo "skipped: neither xfs nor btrfs could be mounted"; exit 77; }
DEXLON_HOLES_DIRS=${dirs#:} "$tests" --gtest_filter=Holes.TheTableOfCasesOnEachFileSystem
