#!/usr/bin/env bash
# The real executable in tmux writes two sectors of a file (F3, digits, F4,
# y, twice), quits, and `dexlon --undo` in the same shell takes both writes
# back: the file equals its original copy, the journal sits in the home's
# state directory (never beside the file), and a second --undo finds
# nothing left.
source "$(dirname "$0")/lib.sh" "$1"

python3 -c "import sys; sys.stdout.buffer.write(bytes(i % 253 for i in range(3 * 512)))" \
  >"$WORK/orig.bin" || fail "could not make the file"
mkdir "$WORK/evidence"
cp "$WORK/orig.bin" "$WORK/evidence/t.bin"

start_shell tmux-256color
run_in_shell "cd '$WORK/evidence' && '$DEXLON' t.bin; echo \"exit=\$?\" >'$WORK/done'; echo restored-\$?"
wait_for "Sector:        0 of        2" || fail "the file did not open"

write_here() {
  tm send-keys -t main F3
  wait_for "Tab:Hex" || fail "F3 did not enter edit mode"
  tm send-keys -t main "$1" "$2"
  tm send-keys -t main F4
  wait_for "WRITE the Sector" || fail "F4 did not ask"
  tm send-keys -t main y
  wait_for "F1:Save" || fail "edit mode did not end after the write"
}
write_here a b
tm send-keys -t main PgDn PgDn
wait_for "Sector:        2 of        2" || fail "PgDn did not reach sector 2"
write_here c d

quit_by_question
expect_shell_back
cmp -s "$WORK/orig.bin" "$WORK/evidence/t.bin" && fail "the writes did not reach the file"
[ "$(ls "$WORK/evidence")" = "t.bin" ] || fail "something was left beside the target: $(ls "$WORK/evidence")"
ls "$WORK"/.local/state/dexlon/dexlon-*.journal >/dev/null 2>&1 || fail "no journal in ~/.local/state/dexlon"

tm send-keys -t main clear Enter
run_in_shell "'$DEXLON' --undo; echo undo-exit-\$?"
wait_for "undo-exit-" || fail "--undo did not end"
wait_for "Took back 2 of 2 writes, into 2 sectors." || fail "--undo did not restore both sectors"
wait_for "undo-exit-0" || fail "--undo did not end with 0"
cmp -l "$WORK/orig.bin" "$WORK/evidence/t.bin" || fail "the file differs from its original (cmp -l above)"

run_in_shell "'$DEXLON' --undo; echo second-exit-\$?"
wait_for "second-exit-0" || fail "a second --undo did not end with 0"
wait_for "Nothing to take back" || fail "a second --undo found something to take back"
echo "undo in tmux: ok"
