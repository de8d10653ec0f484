#!/usr/bin/env bash
# Searches in the real executable, in a private tmux server at 80 x 25:
# F8 finds a text planted at a known sector; a global replacement changes
# exactly the matches on disk (cmp -l against the expected bytes); a search
# of a sparse 100 GiB file passes its holes at once.
source "$(dirname "$0")/lib.sh" "$1"

# 4000 sectors of blanks, "needle" at sector 1234, offset 100.
python3 -c "
import sys
b = bytearray(b' ' * 4000 * 512)
b[1234 * 512 + 100:1234 * 512 + 106] = b'needle'
sys.stdout.buffer.write(b)" >"$WORK/hay.bin" || fail "could not make the file"
truncate -s 100G "$WORK/sparse.img" || fail "could not make the sparse file"
# 1500 sectors and 100 bytes of dots with "abc" here and there, the last
# one in the short last sector; the expected file has XYZ in their place.
python3 -c "
import sys
places = [(0, 0), (0, 3), (511, 509), (512, 0), (1499, 250), (1500, 97)]
for name, text in (('replace.bin', b'abc'), ('expected.bin', b'XYZ')):
    b = bytearray(b'.' * (1500 * 512 + 100))
    for sector, offset in places:
        b[sector * 512 + offset:sector * 512 + offset + 3] = text
    open(sys.argv[1] + '/' + name, 'wb').write(b)" "$WORK" || fail "could not make the files"

start_editor() {
  : >"$WORK/done"
  run_in_shell "cd '$WORK' && '$DEXLON' $1; echo \"exit=\$?\" >done; echo restored-\$?"
  wait_for "F10:Help" || fail "the editor did not start on $1"
}
quit_editor() {
  quit_by_question
  expect_shell_back
}
# F8 with TEXT, no replacement, from sector 0; ANSWER to the case question.
find_text() {
  tm send-keys -t main F8
  wait_for "Enter text to find:" || fail "F8 did not open its dialog"
  tm send-keys -t main -l "$1"
  tm send-keys -t main Enter Enter Enter
  wait_for "Ignore UPPER/lower case?" || fail "no case question"
  tm send-keys -t main "$2"
}
# F8 with TEXT replaced by WITH everywhere, case counting.
replace_all() {
  tm send-keys -t main F8
  wait_for "Enter text to find:" || fail "F8 did not open its dialog"
  tm send-keys -t main -l "$1"
  tm send-keys -t main Enter
  tm send-keys -t main -l "$2"
  tm send-keys -t main Enter Enter
  wait_for "Ignore UPPER/lower case?" || fail "no case question"
  tm send-keys -t main n
  wait_for "Perform Global Replacement?" || fail "no global question"
  tm send-keys -t main y
}

start_shell tmux-256color
start_editor hay.bin
find_text NEEDLE y
wait_for "Sector:     1234 of     3999" || fail "F8 did not stop at sector 1234"
wait_row 7 "6E6565646C65" || fail "the match's bytes are not on row 7"
wait_row 7 "needle" || fail "the match's characters are not on row 7"
# Painted in the colour of found bytes (attribute 9Ah: blinking light
# green on blue: terminal colours 10 and 4), hex digits and characters; the blank before it is not.
here=$(dirname "$0")
cell() { tm capture-pane -peN -t main | perl "$here/cells.pl" "$@"; }
[ "$(cell 7,60)" = "fg 10 bg 4 blink 'n'" ] || fail "the match's character: $(cell 7,60)"
[ "$(cell 7,15)" = "fg 10 bg 4 blink '6'" ] || fail "the match's hex digit: $(cell 7,15)"
[[ "$(cell 7,59)" != *blink* ]] || fail "the blank before the match is painted too"
quit_editor
end_session

start_shell tmux-256color
start_editor replace.bin
replace_all abc XYZ
wait_for "Sector:     1500 of     1500" || fail "the global replacement did not end at the last sector"
wait_row 7 "58595A" || fail "the last sector does not show its replaced bytes"
quit_editor
differences=$(cmp -l "$WORK/replace.bin" "$WORK/expected.bin")
[ -z "$differences" ] || fail "the file differs from the expected bytes:"$'\n'"$differences"
[ "$(stat -c %s "$WORK/replace.bin")" = $((1500 * 512 + 100)) ] || fail "the file changed its size"
end_session

start_shell tmux-256color
start_editor sparse.img
wait_for "of 209715199" || fail "the 100 GiB file did not open"
# Its holes are passed over without reading them: the search ends at once
# (a key stopping a long scan is tests/terminal/system_read_scan.sh, on a
# loop device, which has no holes to pass).
find_text absent n
wait_for "Text NOT found.  Press any key:" 100 || fail "the search did not pass the holes at once"
tm send-keys -t main Space
wait_for "Sector:        0 of 209715199" || fail "not back at the sector of the command"
quit_editor
echo "search in tmux: ok"
