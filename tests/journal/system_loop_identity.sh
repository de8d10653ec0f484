#!/usr/bin/env bash
# A loop device's identity in the journal: a sector written through
# /dev/loopN, then the device detached and the same number attached to
# another image holding the same bytes. --undo must not take the write
# back into that image (the node's inode is the same, its device and its
# backing file are not); with the first image attached again, it does.
source "$(dirname "$0")/../terminal/lib.sh" "$1"
[ "$(id -u)" = 0 ] || { echo "SKIP: loop devices need root"; exit 77; }
command -v losetup >/dev/null || { echo "SKIP: losetup is not installed"; exit 77; }

python3 -c "import sys; sys.stdout.buffer.write(bytes(i % 251 for i in range(64 * 512)))" \
  >"$WORK/orig.img" || fail "could not make the image"
cp "$WORK/orig.img" "$WORK/a.img"
LOOP=$(losetup -f --show "$WORK/a.img" 2>/dev/null) || {
  echo "SKIP: no loop device can be made here"
  exit 77
}
trap 'losetup -d "$LOOP" 2>/dev/null; tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT

start_shell tmux-256color
run_in_shell "'$DEXLON' $LOOP; echo restored-\$?"
wait_for "Sector:        0 of       63" || fail "the loop device did not open"
tm send-keys -t main F3
wait_for "Tab:Hex" || fail "F3 did not enter edit mode"
tm send-keys -t main 4 2 F4
wait_for "WRITE the Sector" || fail "F4 did not ask"
tm send-keys -t main y
wait_for "F1:Save" || fail "edit mode did not end after the write"
quit_by_question
expect_shell_back
cmp -s "$WORK/orig.img" "$WORK/a.img" && fail "the write did not reach the image"

# Another image with the same bytes under the same loop device.
cp "$WORK/a.img" "$WORK/b.img"
cp "$WORK/b.img" "$WORK/b.copy"
losetup -d "$LOOP" || fail "could not detach $LOOP"
losetup "$LOOP" "$WORK/b.img" 2>/dev/null || {
  echo "SKIP: $LOOP was taken by someone else in between"
  exit 77
}
HOME="$WORK" XDG_STATE_HOME= "$DEXLON" --undo >"$WORK/undo.out" 2>&1
[ $? = 1 ] || fail "--undo did not end with 1: $(cat "$WORK/undo.out")"
grep -q "the loop device shows another file now" "$WORK/undo.out" ||
  fail "--undo did not tell the device's file apart: $(cat "$WORK/undo.out")"
cmp -s "$WORK/b.img" "$WORK/b.copy" || fail "--undo wrote into the other image"

losetup -d "$LOOP" || fail "could not detach $LOOP"
losetup "$LOOP" "$WORK/a.img" 2>/dev/null || {
  echo "SKIP: $LOOP was taken by someone else in between"
  exit 77
}
HOME="$WORK" XDG_STATE_HOME= "$DEXLON" --undo >"$WORK/undo.out" 2>&1 || fail "--undo failed on the first image: $(cat "$WORK/undo.out")"
cmp -s "$WORK/orig.img" "$WORK/a.img" || fail "the first image was not put back"
echo "PASS"
