#!/usr/bin/env bash
# Block devices sized in 64 bits: a loop device on a sparse 20 TiB file
# opens with its last sector, 42,949,672,959, and F4 reaches a sector past
# 2^32 on it; a loop device of 600 TiB, more than the 2^40 sectors the
# program reaches, opens with the message that names the limit. The files
# live on tmpfs (ext4 refuses 16 TiB and more). Skipped without root, a
# loop device or such a tmpfs; only the loop devices attached here are
# detached.
set -u
[ "$(id -u)" = 0 ] || { echo "SKIP: loop devices need root"; exit 77; }
command -v losetup >/dev/null || { echo "SKIP: losetup is not installed"; exit 77; }
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 77; }
SHM=$(mktemp -d /dev/shm/dexlon-loop-XXXXXX 2>/dev/null) ||
  { echo "SKIP: no writable tmpfs at /dev/shm"; exit 77; }
LOOPS=()
detach_all() {
  for loop in "${LOOPS[@]}"; do losetup -d "$loop" 2>/dev/null; done
  rm -rf "$SHM"
}
trap detach_all EXIT
truncate -s 20T "$SHM/twenty.img" 2>/dev/null ||
  { echo "SKIP: /dev/shm refuses a sparse file of 20 TiB"; exit 77; }
printf 'sector 4294967297' | dd of="$SHM/twenty.img" bs=512 seek=4294967297 conv=notrunc status=none
# The device attached, remembered for the detach.
TWENTY=$(losetup -f --show "$SHM/twenty.img" 2>/dev/null) ||
  { echo "SKIP: no loop device could be attached"; exit 77; }
LOOPS+=("$TWENTY")

source "$(dirname "$0")/../terminal/lib.sh" "$1"
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"; detach_all' EXIT

# key_shows KEY TEXT: the key, then the pane shows TEXT.
key_shows() {
  tm send-keys -t main "$1"
  wait_for "$2" || fail "$1 did not show '$2'"
}

start_shell tmux-256color
run_in_shell "'$DEXLON' '$TWENTY' /R"
wait_for "Sector:           0 of 42949672959" || fail "the 20 TiB loop device did not open whole"
key_shows End "Sector: 42949672959 of 42949672959"
key_shows F4 "Sector number to seek:"
tm send-keys -t main -l 4294967297
key_shows Enter "Sector:  4294967297 of 42949672959"
wait_row 3 "sector 4294967297" || fail "sector 2^32 + 1 of the device does not hold its marker"
quit_by_question
wait_program_end || fail "the program did not end"

if truncate -s 600T "$SHM/huge.img" 2>/dev/null &&
  HUGE=$(losetup -f --show "$SHM/huge.img" 2>/dev/null); then
  LOOPS+=("$HUGE")
  run_in_shell "'$DEXLON' '$HUGE' /R"
  wait_for "Sectors beyond 1099511627775 cannot be reached!" ||
    fail "the 600 TiB loop device opened without the message"
  tm send-keys -t main Enter
  wait_for "Sector:             0 of 1099511627775" || fail "the 600 TiB device does not stop at 2^40 - 1"
  quit_by_question
  wait_program_end || fail "the program did not end"
else
  echo "note: no loop device of 600 TiB here: the limit is checked on files only"
fi
echo "ok"
