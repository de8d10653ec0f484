#!/usr/bin/env bash
# Shift-F10 on a block device: the MBR disk of make_disks.sh on a loop
# device, read-only, names the FAT16 partition and the file that holds a
# sector of known.bin, as on the image. Needs root and a free loop device;
# skips (77) without them, and detaches only the device it attached.
source "$(dirname "$0")/../terminal/lib.sh" "$1"
export PATH=$PATH:/usr/sbin:/sbin

command -v losetup >/dev/null || { echo "no losetup: skipped"; exit 77; }
[ "$(id -u)" = 0 ] || { echo "not root, no loop device: skipped"; exit 77; }
bash "$(dirname "$0")/make_disks.sh" "$WORK" || fail "make_disks.sh failed"
loop=$(losetup -f --show -r "$WORK/mbr.img" 2>/dev/null) || { echo "no free loop device: skipped"; exit 77; }
trap 'tm kill-server 2>/dev/null; losetup -d "$loop"; rm -rf "$WORK"' EXIT

# The first sector of known.bin in the FAT16 partition, by istat.
inode=$(fls -o 2048 "$WORK/mbr.img" | awk -F'\t' '$2 == "known.bin" { split($1, a, " "); sub(":", "", a[2]); print a[2] }')
first=$(istat -o 2048 "$WORK/mbr.img" "$inode" | awk '/^Sectors:/ { getline; print $1; exit }')
sector=$((2048 + first + 9))

start_shell xterm
tm send-keys -t main "DEXLON_JOURNAL=off '$DEXLON' $loop /R" Enter
wait_for "F10:Help" || fail "the editor did not start on $loop"
wait_for "MBR" || fail "no MBR hint at sector 0 of the device"
tm send-keys -t main F4
wait_for "Sector number to seek:" || fail "no F4 dialog"
tm send-keys -t main "$sector" Enter
wait_for "data" || fail "no data hint at sector $sector"
tm send-keys -t main S-F10
wait_for "File:        /known.bin" || fail "the window names no /known.bin"
wait_for "Partition:   1, FAT16 (0x06)" || fail "the window names no FAT16 partition"
tm send-keys -t main 1
wait_for "Sector:     2048" || fail "the partition's start is not sector 2048"
quit_by_question
echo "ok: Shift-F10 on $loop"
