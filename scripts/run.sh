#!/usr/bin/env bash
# Sets everything up and starts the editor: run.sh [target] [/B].
# Without arguments it opens a sample: a 1.44 MB FAT12 floppy image made by
# mkfs.fat with a few small files on it, mapped as drive A:.
set -euo pipefail
# The build lives in the repository; a target named on the command line is
# found from where the user is, so the editor runs in the caller's directory.
root=$(cd "$(dirname "$0")/.." && pwd)
# Only the program: the tests are built by scripts/test.sh.
"$root/scripts/setup.sh" --only dexlon build
if [ $# -gt 0 ]; then
  exec "$root/build/dexlon" "$@"
fi

image=$root/sample/floppy.img
if [ ! -f "$image" ]; then
  mkdir -p "$root/sample"
  PATH="$PATH:/sbin:/usr/sbin"
  work=$(mktemp -d "$root/sample/.making.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  # Made aside and renamed into place whole: a run cut short leaves no
  # half-made sample for the next run to open.
  mkfs.fat -C -n DEXLON "$work/floppy.img" 1440 >/dev/null
  printf 'Hello from drive A:\r\nThis floppy was made for Dexlon by scripts/run.sh.\r\n' >"$work/README.TXT"
  printf '@ECHO OFF\r\nECHO Dexlon sample\r\n' >"$work/AUTOEXEC.BAT"
  seq 1 400 | tr '\n' ' ' | fold -w 72 | sed 's/$/\r/' >"$work/NUMBERS.TXT"
  head -c 1536 /dev/urandom >"$work/RANDOM.BIN"
  mcopy -i "$work/floppy.img" "$work/README.TXT" "$work/AUTOEXEC.BAT" "$work/NUMBERS.TXT" \
    "$work/RANDOM.BIN" ::
  mv "$work/floppy.img" "$image"
  rm -rf "$work"
  trap - EXIT
  echo "Made sample/floppy.img (drive A:)."
fi
DEXLON_DRIVE_A="$image" exec "$root/build/dexlon" A:
