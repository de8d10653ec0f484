#!/usr/bin/env bash
# The real executable in a private tmux server at 80 x 25: open a file, move
# through its sectors with real terminal keys, switch the toggles with
# Shift-F7 and Alt-F7, click the F7 label, quit with Esc then y. The shell
# is restored and the exit code is 0. Then a terminal of 80 x 24 gets the
# size notice, and the screen once it is resized to 80 x 25.
source "$(dirname "$0")/lib.sh" "$1"

# 5 sectors: byte i is i mod 251, so every sector starts differently.
python3 -c "import sys; sys.stdout.buffer.write(bytes(i % 251 for i in range(5 * 512)))" \
  >"$WORK/five.bin" || fail "could not make the file"

# Runs the editor on the file in the pane's shell; `done` receives its exit
# code, and the shell echoes a marker once it has the terminal back.
start_editor() {
  : >"$WORK/done"
  run_in_shell "cd '$WORK' && '$DEXLON' five.bin; echo \"exit=\$?\" >done; echo restored-\$?"
}
quit_editor() {
  quit_by_question
  expect_shell_back exit
}
expect_sector() {
  wait_for "Sector:        $1 of        4" || fail "not at sector $1"
}

start_shell tmux-256color
start_editor
wait_for "FIVE.BIN" || fail "no file name on the screen"
expect_sector 0
wait_for "(TOF)" || fail "no (TOF) at the first sector"

tm send-keys -t main PgDn
expect_sector 1
tm send-keys -t main End
expect_sector 4
wait_for "(EOF)" || fail "no (EOF) at the last sector"
tm send-keys -t main PgUp
expect_sector 3
tm send-keys -t main Home
expect_sector 0

# Shift-F7: the numbers in hex; Alt-F7: byte 7Fh shows its glyph (offset
# 127: row 8, the 8th character of the row).
tm send-keys -t main S-F7
wait_for "Sector: 00000000 of 00000004" || fail "Shift-F7 did not show the numbers in hex"
tm send-keys -t main S-F7
expect_sector 0
wait_row 8 "120·78797A7B7C7D7E7F" || fail "row 8 does not show the bytes 78h to 7Fh"
wait_row 8 "xyz{|}~." || fail "byte 7Fh is not shown as a dot"
tm send-keys -t main M-F7
wait_row 8 "xyz{|}~⌂" || fail "Alt-F7 did not show byte 7Fh as its glyph"
tm send-keys -t main M-F7
wait_row 8 "xyz{|}~." || fail "a second Alt-F7 did not show byte 7Fh as a dot again"

# A click on the F7 label (row 25, column 53) shows every byte as its glyph:
# byte 01h at offset 1 becomes the smiley. X10 mouse reports: press, then
# release.
wait_row 3 " ........" || fail "the control bytes are not shown as dots"
tm send-keys -t main -l "$(x10 0 53 25)"
tm send-keys -t main -l "$(x10 3 53 25)"
wait_row 3 " ☺☻♥♦" || fail "a click on F7 did not show the control bytes as glyphs"

quit_editor
screen_text | grep -qF "Dexlon 7.0" && fail "the editor's screen is still shown"
end_session

# 80 x 24: the notice, then the screen when the terminal grows to 80 x 25.
start_shell tmux-256color 80 24
start_editor
wait_for "80 x 25" || fail "no notice at 80 x 24"
screen_text | grep -qF "Sector:" && fail "the main screen is drawn on 80 x 24"
tm resize-window -t main -x 80 -y 25
expect_sector 0
quit_editor
echo "main screen in tmux: ok"
