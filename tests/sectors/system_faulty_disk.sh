#!/usr/bin/env bash
# A failing disk with the kernel's own errors: a loop device with direct I/O
# over nbdfuse over nbdkit (faulty_disk/README.md). The editor reads it
# direct, so only the bad sectors fail; it never pauses a search on them,
# reaches each at most 1 + DEXLON_RETRIES times, never again once they are
# known, saves them as a map that ddrescuelog accepts, loads what ddrescue
# writes, and survives the drive going away under a search. A loop device
# of 4096-byte sectors shows every sector of 512 and writes only the one.
# Skips (77) without root, /dev/fuse, nbdkit/nbdfuse, ddrescue or a loop device.
here=$(cd "$(dirname "$0")" && pwd)
fixture=$here/faulty_disk
skip() {
  echo "SKIP: $*"
  exit 77
}
[ "$(id -u)" = 0 ] || skip "needs root for loop devices"
[ -e /dev/fuse ] || skip "no /dev/fuse"
for tool in nbdkit nbdfuse fusermount3 losetup ddrescue ddrescuelog python3 tmux; do
  command -v $tool >/dev/null || skip "$tool is not installed"
done
losetup -f >/dev/null 2>&1 || skip "no free loop device"

source "$here/../terminal/lib.sh" "$1"
LOOPS=()  # the loop devices this test attached, each with its work directory
cleanup() {
  tm kill-server 2>/dev/null
  for entry in "${LOOPS[@]}"; do
    [ -n "$entry" ] && "$fixture/faulty_disk_down.sh" "${entry#* }" "${entry%% *}" 2>/dev/null
  done
  rm -rf "$WORK"
}
trap cleanup EXIT

# up KIND [losetup options]: a faulty device over a fresh image; sets DEV, DISK.
up() {
  DISK=$(mktemp -d "$WORK/disk.XXXX")
  DEV=$("$fixture/faulty_disk_up.sh" "$DISK" "$@") || { [ $? = 77 ] && skip "the fixture cannot start"; fail "the fixture did not start"; }
  LOOPS+=("$DEV $DISK")
}
down() {
  "$fixture/faulty_disk_down.sh" "$DISK" "$DEV"
  LOOPS=("${LOOPS[@]/"$DEV $DISK"/}")
}

# reaches SECTOR: how many requests that reached the disk covered the sector.
reaches() {
  python3 - "$DISK/nbd.log" "$1" <<'EOF'
import re, sys
log = open(sys.argv[1], 'rb').read().decode('latin-1')
s = int(sys.argv[2]) * 512
print(sum(1 for o, c in re.findall(r'Read id=\d+ offset=(0x[0-9a-f]+) count=(0x[0-9a-f]+)', log)
          if int(o, 16) <= s < int(o, 16) + int(c, 16)))
EOF
}
reaches_range() {  # FIRST LAST: requests covering any sector of the range
  local total=0 n
  for ((s = $1; s <= $2; s++)); do n=$(reaches $s); total=$((total + n)); done
  echo $total
}

# dismiss TEXT: a key closes the message that shows TEXT.
dismiss() {
  tm send-keys -t main Space
  wait_gone "$1" || fail "the message '$1' stayed"
}

# editor DEVICE [settings...]: the editor on the device, in the shell.
editor() {
  local device=$1
  shift
  run_in_shell "env DEXLON_JOURNAL=off $* $DEXLON $device; echo \"exit=\$?\" >done; echo restored-\$?"
  wait_for "Sector:" || fail "the editor did not start"
}
quit() {
  quit_by_question
  expect_shell_back exit
}
go_to() {
  tm send-keys -t main F4
  wait_for "Seek" || fail "F4 did not ask for a sector"
  tm send-keys -t main -l "$1"
  tm send-keys -t main Enter
}
find_text() {  # TEXT START
  tm send-keys -t main F8
  wait_for "Enter text to find" || fail "F8 did not ask"
  tm send-keys -t main C-e
  tm send-keys -t main -l "$1"
  tm send-keys -t main Enter Enter
  tm send-keys -t main -l "$2"
  tm send-keys -t main Enter
  wait_for "Ignore UPPER/lower case" || fail "no case question"
  tm send-keys -t main n
}

start_shell xterm

# --- The mapped bad sectors 100-109.
up map
editor "$DEV"
go_to 99
wait_for "SECTOR 00000099" || fail "sector 99 does not show its own bytes"
go_to 100
wait_row 2 "(BAD)" || fail "sector 100 is not marked (BAD)"
wait_row 3 "????????" || fail "sector 100 shows bytes it does not have: '$(row 3)'"
go_to 110
wait_for "SECTOR 00000110" || fail "sector 110 does not show its own bytes"
quit
: >"$DISK/nbd.log"

editor "$DEV"
# No key is pressed during the search: one that paused on a bad sector
# would never get to sector 150.
find_text "SECTOR 00000150" 0
wait_for "10 sectors unreadable" || fail "the search did not report 10 unreadable sectors"
wait_for "Sector:      150" || fail "the search did not find sector 150"
for s in 100 104 109; do
  n=$(reaches $s)
  [ "$n" -ge 1 ] && [ "$n" -le 2 ] || fail "sector $s was reached $n times (1 + DEXLON_RETRIES = 2)"
done
before=$(reaches_range 100 109)
dismiss "10 sectors unreadable"
find_text "SECTOR 00000151" 0
wait_for "10 sectors unreadable" || fail "the second search did not count the known sectors"
wait_for "Sector:      151" || fail "the second search did not find sector 151"
[ "$(reaches_range 100 109)" = "$before" ] || fail "the second search read known bad sectors"
dismiss "10 sectors unreadable"

# The range 90-120 into a recovery file: 31 records, 10 of them zeros.
tm send-keys -t main F1
wait_for "Open a Recovery File" || fail "F1 did not ask for a name"
tm send-keys -t main -l "$WORK/range.rec"
tm send-keys -t main Enter
wait_row 2 "[S]" || fail "the recovery file did not open"
tm send-keys -t main S-F2
wait_for "Save a Range" || fail "Shift-F2 did not ask"
tm send-keys -t main -l "90"
tm send-keys -t main Enter
tm send-keys -t main -l "120"
tm send-keys -t main Enter
wait_for "10 sectors unreadable" || fail "the range save did not report 10 unreadable sectors"
[ "$(stat -c %s "$WORK/range.rec")" = $((31 * 512)) ] || fail "the range is not 31 records"
python3 - "$WORK/range.rec" "$DISK/disk.img" <<'EOF' || fail "the records are not the sectors and the zeros"
import sys
rec = open(sys.argv[1], 'rb').read()
img = open(sys.argv[2], 'rb').read()
for k in range(31):
    s = 90 + k
    want = bytes(512) if 100 <= s <= 109 else img[s * 512:(s + 1) * 512]
    assert rec[k * 512:(k + 1) * 512] == want, s
EOF
dismiss "10 sectors unreadable"

# The set saved as a map: ddrescuelog takes it, and lists sectors 100-109.
tm send-keys -t main S-F1
wait_for "Bad Sectors" || fail "Shift-F1 did not open the window"
wait_for "10 sectors unreadable, in 1 range" || fail "the window does not list the set"
tm send-keys -t main s
wait_for "Mapfile" || fail "S did not ask for a name"
tm send-keys -t main -l "$WORK/saved.map"
tm send-keys -t main Enter
wait_for "Map saved: 10 bad sectors" || fail "the map was not saved"
ddrescuelog -t "$WORK/saved.map" >/dev/null || fail "ddrescuelog refuses the map: $(cat "$WORK/saved.map")"
[ "$(ddrescuelog -l- -b512 "$WORK/saved.map" | tr '\n' ' ')" = "$(seq -s ' ' 100 109) " ] ||
  fail "ddrescuelog lists $(ddrescuelog -l- -b512 "$WORK/saved.map" | tr '\n' ' ')"
dismiss "Map saved"
tm send-keys -t main Escape
quit

# A map made by ddrescue: loaded at start, and a search sends no read into
# the bad area it names.
ddrescue -q -b512 -d "$DEV" "$WORK/copy.img" "$WORK/ddrescue.map" 2>/dev/null
[ "$(ddrescuelog -l- -b512 "$WORK/ddrescue.map" | wc -l)" = 10 ] || fail "ddrescue did not map 10 bad sectors"
: >"$DISK/nbd.log"
editor "$DEV" DEXLON_MAPFILE="$WORK/ddrescue.map"
find_text "SECTOR 00000150" 0
wait_for "10 sectors unreadable" || fail "the search after the map did not count its sectors"
[ "$(reaches_range 100 109)" = 0 ] || fail "the search read into the mapped bad area"
dismiss "10 sectors unreadable"
quit
down

# --- The scripted faults: 200 fails twice then reads, 300 takes 2 s then fails.
up script
editor "$DEV" DEXLON_RETRIES=2
go_to 200
wait_for "SECTOR 00000200" || fail "the weak sector did not read with DEXLON_RETRIES=2"
quit
rm -f "$DISK/state/200"
editor "$DEV" DEXLON_RETRIES=0
go_to 200
wait_row 2 "(BAD)" || fail "the weak sector is not marked with DEXLON_RETRIES=0"
quit
: >"$DISK/nbd.log"
editor "$DEV"
go_to 300
wait_row 2 "(BAD)" 400 || fail "the slow sector is not marked"
[ "$(reaches 300)" = 2 ] || fail "the slow sector was reached $(reaches 300) times, not 1 + 1"
quit

# The drive goes away under a search (the slow sector holds the search while
# the fixture is taken down): one message, and the program still answers.
: >"$DISK/nbd.log"
editor "$DEV" DEXLON_RETRIES=0
find_text "absent text" 290
for ((i = 0; i < 200; i++)); do
  [ "$(reaches 300)" -ge 1 ] && break
  sleep 0.05
done
[ "$(reaches 300)" -ge 1 ] || fail "the search did not reach the slow sector"
fusermount3 -u -z "$DISK/mnt"
wait_for "unreadable" 600 || wait_for "not ready" 10 || fail "no message after the drive went away"
wait_for "NOT found" 600 || fail "the search did not end"
tm send-keys -t main Space
quit
down

# --- A device of 4096-byte sectors: told once, every 512-byte sector read,
# and a write of sector 9 changes only bytes 4608-5119 of the image.
python3 "$fixture/make_sector_image.py" "$WORK/big.img" 64
cp "$WORK/big.img" "$WORK/big.orig"
BIG=$(losetup -f --show -b 4096 --direct-io=on "$WORK/big.img") || fail "no 4096-byte loop device"
LOOPS+=("$BIG $WORK/none")
editor "$BIG"
wait_for "Sectors of 4096 bytes: each is shown as 8 sectors of 512" || fail "no message for 4096-byte sectors"
dismiss "Sectors of 4096"
for s in 9 15 63; do
  go_to $s
  wait_for "SECTOR $(printf %08d $s)" || fail "sector $s of 512 bytes does not show"
done
go_to 9
wait_for "SECTOR 00000009" || fail "sector 9 does not show"
tm send-keys -t main F3
wait_row 2 "Edit" || fail "F3 did not start editing"
tm send-keys -t main -l "41"
tm send-keys -t main F4
wait_for "ARE YOU SURE" || fail "no write question"
tm send-keys -t main y
wait_row 2 "Mode: Read" || fail "the write did not end"
quit
losetup -d "$BIG"
LOOPS=("${LOOPS[@]/"$BIG $WORK/none"/}")
[ "$(cmp -l "$WORK/big.orig" "$WORK/big.img" | awk '{print $1}' | tr '\n' ' ')" = "4609 " ] ||
  fail "the write changed other bytes: $(cmp -l "$WORK/big.orig" "$WORK/big.img" | head)"
echo "faulty disk: all checks passed"
