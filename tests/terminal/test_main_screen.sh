#!/usr/bin/env bash
# The real executable in a private tmux server at 80 x 25: open a file, move
# through its sectors with real terminal keys, switch the toggles with
# Shift-F7 and Alt-F7, click the F7 label, quit with Esc then y. The shell
# is restored and the exit code is 0. Then a terminal of 80 x 24 gets the
# size notice, and the screen once it is resized to 80 x 25.
set -euo pipefail
bin=$(realpath "$1")
server=dexlon-main$$
first_server=$server
dir=$(mktemp -d)
cleanup() {
  tmux -L "$first_server" kill-server 2>/dev/null || true
  tmux -L "$first_server-small" kill-server 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

source "$(dirname "$0")/tmux_session.sh"

# 5 sectors: byte i is i mod 251, so every sector starts differently.
python3 -c "import sys; sys.stdout.buffer.write(bytes(i % 251 for i in range(5 * 512)))" \
  >"$dir/five.bin"
: >"$dir/done"

tm new-session -d -s main -x 80 -y 25 "env -u TMUX TERM=tmux-256color bash --norc --noprofile"
tm set-option -t main status off >/dev/null
tm send-keys -t main "cd '$dir' && '$bin' five.bin; echo \"exit=\$?\" >done; echo restored-\$?" Enter

wait_for "FIVE.BIN"
wait_for "Sector:        0 of        4"
wait_for "(TOF)"

tm send-keys -t main PgDn
wait_for "Sector:        1 of        4"
tm send-keys -t main End
wait_for "Sector:        4 of        4"
wait_for "(EOF)"
tm send-keys -t main PgUp
wait_for "Sector:        3 of        4"
tm send-keys -t main Home
wait_for "Sector:        0 of        4"

# Shift-F7: the numbers in hex; Alt-F7: byte 7Fh shows its glyph (offset
# 127: row 8, the 8th character of the row).
tm send-keys -t main S-F7
wait_for "Sector: 00000000 of 00000004"
tm send-keys -t main S-F7
wait_for "Sector:        0 of        4"
wait_row 8 "120·78797A7B7C7D7E7F"
wait_row 8 "xyz{|}~."
tm send-keys -t main M-F7
wait_row 8 "xyz{|}~⌂"
tm send-keys -t main M-F7
wait_row 8 "xyz{|}~."

# A click on the F7 label (row 25, column 53) shows every byte as its glyph:
# byte 01h at offset 1 becomes the smiley. X10 mouse report: press, release.
click() {
  local col=$1 row=$2
  tm send-keys -t main -l "$(printf '\033[M%b%b%b' "\\0$(printf %o $((32 + 0)))" \
    "\\0$(printf %o $((32 + col)))" "\\0$(printf %o $((32 + row)))")"
  tm send-keys -t main -l "$(printf '\033[M%b%b%b' "\\0$(printf %o $((32 + 3)))" \
    "\\0$(printf %o $((32 + col)))" "\\0$(printf %o $((32 + row)))")"
}
wait_row 3 " ........"
click 53 25
wait_row 3 " ☺☻♥♦"

tm send-keys -t main Escape
wait_for "Quit Dexlon?"
tm send-keys -t main y
wait_for "restored-0"
grep -qx "exit=0" "$dir/done" || fail "exit code: $(cat "$dir/done")"
screen | grep -qF "Dexlon 7.0" && fail "the editor's screen is still shown"

# 80 x 24: the notice, then the screen when the terminal grows to 80 x 25.
# A server of its own: a new session on a server that is still going away
# would find it gone.
tm kill-server 2>/dev/null || true
server=$server-small
tm new-session -d -s main -x 80 -y 24 "env -u TMUX TERM=tmux-256color bash --norc --noprofile"
tm set-option -t main status off >/dev/null
tm send-keys -t main "cd '$dir' && '$bin' five.bin; echo \"exit=\$?\" >done; echo restored-\$?" Enter
wait_for "80 x 25"
screen | grep -qF "Sector:" && fail "the main screen is drawn on 80 x 24"
tm resize-window -t main -x 80 -y 25
wait_for "Sector:        0 of        4"
tm send-keys -t main Escape
wait_for "Quit Dexlon?"
tm send-keys -t main y
wait_for "restored-0"
echo "main screen in tmux: ok"
