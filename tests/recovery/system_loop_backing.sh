#!/usr/bin/env bash
# A loop device and its backing image are one medium: with /dev/loopN open
# as the target (read-only too), its image is refused as the recovery file
# and as the printer; a printer naming the loop device (a block device) is
# refused while another file is edited; a copy of the program seen through
# a loop device as the target is refused as the customization's store.
# Nothing is written into the image or the copy.
source "$(dirname "$0")/../terminal/lib.sh" "$1"
[ "$(id -u)" = 0 ] || { echo "SKIP: loop devices need root"; exit 77; }
command -v losetup >/dev/null || { echo "SKIP: losetup is not installed"; exit 77; }

python3 -c "import sys; sys.stdout.buffer.write(bytes(i % 251 for i in range(64 * 512)))" \
  >"$WORK/a.img" || fail "could not make the image"
cp "$WORK/a.img" "$WORK/a.copy"
head -c 2048 /dev/zero >"$WORK/other.bin"
LOOP=$(losetup -f --show "$WORK/a.img" 2>/dev/null) || {
  echo "SKIP: no loop device can be made here"
  exit 77
}
trap 'losetup -d "$LOOP" 2>/dev/null; tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT

start_shell tmux-256color 80 25 "DEXLON_JOURNAL=$WORK/journals"
for readonly in "" "/R"; do
  run_in_shell "cd '$WORK' && DEXLON_PRINTER='$WORK/a.img' '$DEXLON' $LOOP $readonly; echo restored-\$?"
  wait_for "Sector:        0 of       63" || fail "the loop device did not open ($readonly)"
  tm send-keys -t main F1
  wait_for "Open a Recovery File" || fail "F1 did not ask for a name"
  tm send-keys -t main -l "a.img"
  tm send-keys -t main Enter
  wait_for "Cannot save into the file/disk being edited!" ||
    fail "the loop device's image was taken as the recovery file ($readonly)"
  tm send-keys -t main Escape
  wait_for "Open a Recovery File" || fail "the name was not asked again"
  tm send-keys -t main Escape
  tm send-keys -t main C-p
  wait_for "Print <C>urrent sector" || fail "Ctrl-P did not ask"
  tm send-keys -t main c
  wait_for "The printer is the file being edited." ||
    fail "the loop device's image was taken as the printer ($readonly)"
  tm send-keys -t main Enter
  quit_by_question
  wait_for "restored-0" || fail "the shell did not get the terminal back"
  tm send-keys -t main clear Enter
  wait_for '$' || fail "no prompt after clear"
done
cmp -s "$WORK/a.img" "$WORK/a.copy" || fail "the image was written"

run_in_shell "cd '$WORK' && DEXLON_PRINTER=$LOOP '$DEXLON' other.bin; echo restored-\$?"
wait_for "Sector:        0 of        3" || fail "other.bin did not open"
tm send-keys -t main C-p
wait_for "Print <C>urrent sector" || fail "Ctrl-P did not ask"
tm send-keys -t main c
wait_for "The printer is a block device." || fail "a block device was taken as the printer"
tm send-keys -t main Enter
quit_by_question
wait_for "restored-0" || fail "the shell did not get the terminal back"
cmp -s "$WORK/a.img" "$WORK/a.copy" || fail "the printer wrote into the loop device"

cp "$DEXLON" "$WORK/dx"
cp "$WORK/dx" "$WORK/dx.copy"
EXE_LOOP=$(losetup -f --show "$WORK/dx" 2>/dev/null) || {
  echo "SKIP: no second loop device can be made here"
  exit 77
}
trap 'losetup -d "$EXE_LOOP" 2>/dev/null; losetup -d "$LOOP" 2>/dev/null; tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT
tm send-keys -t main clear Enter
run_in_shell "cd '$WORK' && DEXLON='$WORK/dx' '$DEXLON' $EXE_LOOP; echo third-\$?"
wait_for "Sector:" || fail "the loop device over the program's copy did not open"
tm send-keys -t main C-z
wait_for "Access denied:" || fail "the program's copy under the target was taken as the store"
tm send-keys -t main Escape
wait_for "Enter the filename" || fail "the name was not asked for"
tm send-keys -t main Escape
wait_for "F1:Save" || fail "Esc did not go back to the main screen"
quit_by_question
wait_for "third-0" || fail "the shell did not get the terminal back"
cmp -s "$WORK/dx" "$WORK/dx.copy" || fail "the program's copy was written"
echo "PASS"
