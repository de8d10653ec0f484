#!/usr/bin/env bash
# What only a real terminal shows: the 256 bytes as their code page 437
# glyphs, the PC's colours as the terminal's palette (sixteen colours, eight
# with bold, none under NO_COLOR), read back from tmux.
source "$(dirname "$0")/lib.sh" "$1"
here=$(dirname "$0")

# -N keeps trailing blanks: a row may end in cells of a colour.
cell() { tm capture-pane -peN -t main | perl "$here/cells.pl" "$@"; }

# check_cell ROW COL EXPECTED: the look of one cell.
check_cell() {
  local got
  for ((try = 0; try < 10; try++)); do
    got=$(cell "$1,$2")
    [ "$got" = "$3" ] && return 0
    sleep 0.05
  done
  fail "$4: row $1 col $2 is \"$got\", expected \"$3\""
}

start_shell tmux-256color
start_show_keys

# The glyph table: byte 16 * r + c at row 4 + r, column 6 + 2 * c. The
# expected glyphs come from iconv's CP437 table, but for the control bytes,
# which iconv keeps as controls and the PC shows as pictures.
low=(" " ☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼ ► ◄ ↕ ‼ ¶ § ▬ ↨ ↑ ↓ → ← ∟ ↔ ▲ ▼)
expected="$WORK/expected"
: >"$expected"
for ((b = 0; b < 256; b++)); do
  if ((b < 32)); then
    glyph=${low[b]}
  elif ((b == 127)); then
    glyph="⌂"
  else
    glyph=$(printf "\\x$(printf %02x $b)" | iconv -f CP437 -t UTF-8)
  fi
  printf '%s\n' "$glyph" >>"$expected"
done
shown="$WORK/shown"
screen_text | perl -CS -ne '
  next unless $. >= 4 && $. <= 19;
  chomp; my @c = split //;
  for my $i (0 .. 15) { my $g = $c[5 + 2 * $i] // " "; print "$g\n" }' >"$shown"
if ! diff <(nl -v0 "$expected") <(nl -v0 "$shown") >"$WORK/diff"; then
  cat "$WORK/diff"
  fail "glyphs differ (line numbers are the bytes)"
fi

# Colours, sixteen of them: background 1 (blue, the terminal's 4) under
# every foreground, foreground F (white, 15) over every background.
ansi=(0 4 2 6 1 5 3 7 8 12 10 14 9 13 11 15)
hex=0123456789ABCDEF
for ((fg = 0; fg < 16; fg++)); do
  check_cell 6 $((45 + 2 * fg)) "fg ${ansi[fg]} bg 4 '${hex:fg:1}'" "foreground $fg on blue"
done
for ((bg = 0; bg < 8; bg++)); do
  check_cell $((5 + bg)) 75 "fg 15 bg ${ansi[bg]} 'F'" "white on background $bg"
done
check_cell 14 57 "fg 15 bg 0 blink '8'" "attribute 8F"
check_cell 14 62 "fg 11 bg 1 blink 'C'" "attribute CE"
check_cell 1 2 "fg 0 bg 7 'D'" "the title in 70"
# The driver's text pointer, at the top left until the mouse moves: the
# cell's background inverted, its foreground black (70 becomes 00).
check_cell 1 1 "fg 0 bg 0 ' '" "the mouse pointer"
end_show_keys
end_session

# A larger terminal: the screen centred, the margin in the border colour
# (the colour-select register, blue by default: the terminal's 4).
head -c 2048 /dev/zero >"$WORK/four.bin"
start_shell tmux-256color 100 31
run_in_shell "$DEXLON $WORK/four.bin"
wait_for "FOUR.BIN" || fail "the editor did not start on $WORK/four.bin"
check_cell 1 1 "fg 7 bg 4 ' '" "the margin of a larger terminal"
check_cell 31 100 "fg 7 bg 4 ' '" "the margin's far corner"
tm send-keys -t main Escape
wait_for "Quit Dexlon?" || fail "no quit question"
tm send-keys -t main y
wait_program_end || fail "the editor did not end"
end_session

# Eight colours (the Linux console): bright foregrounds are bold.
start_shell linux
start_show_keys
check_cell 6 73 "fg 3 bg 4 bold 'E'" "yellow on blue, eight colours"
check_cell 6 57 "fg 3 bg 4 '6'" "brown on blue, eight colours"
check_cell 14 62 "fg 3 bg 1 bold blink 'C'" "attribute CE, eight colours"
end_show_keys
end_session

# NO_COLOR: drawn as a monochrome adapter would, without any colour.
start_shell tmux-256color 80 25 NO_COLOR=1
start_show_keys
check_cell 1 2 "fg -1 bg -1 reverse 'D'" "the title in 70, monochrome"
check_cell 3 42 "fg -1 bg -1 bold 'C'" "a heading in 0F, monochrome"
check_cell 6 47 "fg -1 bg -1 underline '1'" "attribute 11, monochrome"
check_cell 14 57 "fg -1 bg -1 bold blink '8'" "attribute 8F, monochrome"
tm capture-pane -pe -t main | grep -qE $'\e\\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;[0-9;]*)?m' &&
  fail "colours under NO_COLOR"
end_show_keys
echo "screen: ok"
