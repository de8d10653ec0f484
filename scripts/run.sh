#!/usr/bin/env bash
# Sets everything up and starts the editor: run.sh [target] [/B].
# Without arguments it opens a sample: a 1.44 MB FAT12 floppy image made by
# mkfs.fat with a few small files on it, mapped as drive A:.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
if [ $# -gt 0 ]; then
  exec build/dexlon "$@"
fi

image=sample/floppy.img
if [ ! -f "$image" ]; then
  mkdir -p sample
  PATH="$PATH:/sbin:/usr/sbin"
  mkfs.fat -C -n DEXLON "$image" 1440 >/dev/null
  work=$(mktemp -d)
  printf 'Hello from drive A:\r\nThis floppy was made for Dexlon by scripts/run.sh.\r\n' >"$work/README.TXT"
  printf '@ECHO OFF\r\nECHO Dexlon sample\r\n' >"$work/AUTOEXEC.BAT"
  seq 1 400 | tr '\n' ' ' | fold -w 72 | sed 's/$/\r/' >"$work/NUMBERS.TXT"
  head -c 1536 /dev/urandom >"$work/RANDOM.BIN"
  mcopy -i "$image" "$work/README.TXT" "$work/AUTOEXEC.BAT" "$work/NUMBERS.TXT" "$work/RANDOM.BIN" ::
  rm -rf "$work"
  echo "Made $image (drive A:)."
fi
DEXLON_DRIVE_A="$PWD/$image" exec build/dexlon A:
