#!/usr/bin/env bash
# The real executable in tmux edits a 1000-byte file: F3, two hex digits,
# Tab, two characters, F4 and y in sector 0; then the short last sector's
# last byte. After quitting, cmp -l lists exactly the typed bytes, and the
# file equals the expected one; Esc in edit mode leaves it unchanged.
source "$(dirname "$0")/lib.sh" "$1"

python3 -c "import sys; sys.stdout.buffer.write(bytes(i % 251 for i in range(1000)))" \
  >"$WORK/orig.bin" || fail "could not make the file"
cp "$WORK/orig.bin" "$WORK/t.bin"

start_shell tmux-256color
run_in_shell "cd '$WORK' && '$DEXLON' t.bin; echo \"exit=\$?\" >done; echo restored-\$?"
wait_for "Sector:        0 of        1" || fail "the file did not open"

tm send-keys -t main F3
wait_for "Abs.:        0  Sector:    0" || fail "F3 did not show the edit status"
wait_for "Tab:Hex" || fail "no edit key bar"
tm send-keys -t main 4 1
wait_for "Abs.:        1  Sector:    1" || fail "two hex digits did not move the cursor on"
tm send-keys -t main Tab
tm send-keys -t main -l "Hi"
wait_for "Abs.:        3  Sector:    3" || fail "the characters did not move the cursor on"
wait_row 3 "  0·41486903" || fail "row 3 does not show 41 48 69"
tm send-keys -t main F4
wait_for "WRITE the Sector" || fail "F4 did not ask"
wait_for "number        0?" || fail "the question does not name sector 0"
tm send-keys -t main y
wait_for "F1:Save" || fail "edit mode did not end after the write"

# The last sector: its last byte is offset 999 (byte 488 of the sector).
tm send-keys -t main PgDn
wait_for "Sector:        1 of        1" || fail "PgDn did not reach sector 1"
tm send-keys -t main F3
wait_for "Abs.:      512" || fail "F3 in sector 1"
tm send-keys -t main End
wait_for "Abs.:      999  Sector:  487" || fail "End did not go to the last byte"
tm send-keys -t main 7 e
wait_for "Abs.:      512  Sector:    0" || fail "the last byte's low digit did not wrap to byte 1"
tm send-keys -t main F4
wait_for "WRITE the Sector" || fail "F4 did not ask in sector 1"
tm send-keys -t main y
wait_for "F1:Save" || fail "edit mode did not end after the second write"

# Changes thrown away with Esc never reach the file.
tm send-keys -t main F3
wait_for "Abs.:      512" || fail "F3 again"
tm send-keys -t main 0 0 1 1
tm send-keys -t main Escape
wait_for "F1:Save" || fail "Esc did not leave edit mode"

quit_by_question
expect_shell_back
grep -qx "exit=0" "$WORK/done" || fail "exit code: $(cat "$WORK/done")"

python3 - "$WORK/orig.bin" "$WORK/expected.bin" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[0] = 0x41
data[1:3] = b"Hi"
data[999] = 0x7E
open(sys.argv[2], "wb").write(data)
PY
cmp -l "$WORK/expected.bin" "$WORK/t.bin" && [ "$(stat -c %s "$WORK/t.bin")" = 1000 ] ||
  fail "the file differs from the expected bytes (cmp -l above)"
changed=$(cmp -l "$WORK/orig.bin" "$WORK/t.bin" | awk '{print $1}' | tr '\n' ' ')
[ "$changed" = "1 2 3 1000 " ] || fail "changed offsets: $changed"
echo "edit and write in tmux: ok"
