#!/usr/bin/env bash
# Bracketed paste in tmux (paste-buffer -p): a pasted text that holds the
# bytes of F4 (ESC O S), an Esc, a y and an Enter never acts as keys. On
# the main screen it does nothing; in edit mode only its characters are
# typed into the sector; at the write question its y is no answer; in a
# name field its characters are typed. The file holds what was typed.
source "$(dirname "$0")/lib.sh" "$1"

python3 -c "import sys; sys.stdout.buffer.write(bytes(i % 251 for i in range(1024)))" \
  >"$WORK/orig.bin" || fail "could not make the file"
cp "$WORK/orig.bin" "$WORK/t.bin"

paste_text() {
  tm set-buffer -b hostile -- "$1"
  tm paste-buffer -p -d -b hostile -t main
}

start_shell tmux-256color
run_in_shell "cd '$WORK' && '$DEXLON' t.bin; echo \"exit=\$?\" >done; echo restored-\$?"
wait_for "Sector:        0 of        1" || fail "the file did not open"

# The main screen: F3, then F4 and y as bytes, all of it only pasted.
paste_text $'\033[13~\033OSy\r'
tm send-keys -t main F10
wait_for "Read Mode Command Keys" || fail "the paste left read mode (F10 shows no read mode help)"
tm send-keys -t main Escape
wait_gone "Read Mode Command Keys" || fail "the help did not close"

# Edit mode, hex: the digits of the paste are typed, its F4 and y are not.
tm send-keys -t main F3
wait_for "Tab:Hex" || fail "F3 did not enter edit mode"
paste_text $'4a\033OSy\033'
wait_for "Abs.:        1  Sector:    1" || fail "the pasted digits were not typed"
screen_text | grep -q "WRITE the Sector" && fail "a pasted F4 asked to write"
screen_text | grep -q "Tab:Hex" || fail "a pasted Esc left edit mode"
# At the question a pasted y is no answer: the question stays.
tm send-keys -t main F4
wait_for "WRITE the Sector" || fail "F4 did not ask"
paste_text "y"
tm send-keys -t main -l "n"
wait_for "Tab:Hex" || fail "the question did not end with n"
# Characters after Tab.
tm send-keys -t main Tab
paste_text $'Hi\ty'
wait_for "Abs.:        4  Sector:    4" || fail "the pasted characters were not typed"
tm send-keys -t main F4
wait_for "WRITE the Sector" || fail "F4 did not ask"
tm send-keys -t main y
wait_for "F1:Save" || fail "edit mode did not end after the write"

# A name field takes the paste's characters, not its Enter.
tm send-keys -t main F1
wait_for "Open a Recovery File" || fail "F1 did not ask"
paste_text $'saved.rec\r'
wait_for "saved.rec" || fail "the pasted name was not typed"
screen_text | grep -q "Open a Recovery File" || fail "a pasted Enter answered the field"
tm send-keys -t main Enter
quit_by_question
expect_shell_back exit

[ -f "$WORK/saved.rec" ] || fail "the pasted name did not name the recovery file"
python3 - "$WORK/orig.bin" "$WORK/expected.bin" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[0] = 0x4A
data[1:4] = b"Hiy"
open(sys.argv[2], "wb").write(data)
PY
cmp -l "$WORK/expected.bin" "$WORK/t.bin" || fail "the file differs from what was typed (cmp -l above)"
echo "PASS"
