#!/usr/bin/env bash
# The real executable in tmux: F1 opens a new recovery file, F2 writes the
# current sector, Shift-F2 a range; after quitting, the file holds exactly
# those sectors. Ctrl-P C prints the current sector into the file that
# DEXLON_PRINTER names, compared line by line. Then a printer command that
# takes its time: the progress box stays on screen while the program waits,
# and the whole target arrives.
source "$(dirname "$0")/lib.sh" "$1"

# Byte i of the target is (i * 7 + i / 512) mod 256, as the unit tests' files.
make_target() {
  python3 -c "import sys; n=int(sys.argv[1]); sys.stdout.buffer.write(bytes((i*7 + i//512) % 256 for i in range(n*512)))" \
    "$1" >"$2" || fail "could not make $2"
}
make_target 5 "$WORK/five.bin"
make_target 64 "$WORK/many.bin"

# start_editor FILE PRINTER: runs the editor in the pane's shell.
start_editor() {
  : >"$WORK/done"
  run_in_shell "cd '$WORK' && DEXLON_PRINTER='$2' '$DEXLON' $1; echo \"exit=\$?\" >done; echo restored-\$?"
}
quit_editor() {
  quit_by_question
  expect_shell_back exit
}
start_shell tmux-256color
start_editor five.bin "$WORK/out.prn"
wait_for "Sector:        0 of        4" || fail "the editor did not start"

tm send-keys -t main F1
wait_for "Open a Recovery File" || fail "F1 did not ask for a name"
tm send-keys -t main -l "saved.rec"
tm send-keys -t main Enter
wait_row 2 "[S]" || fail "no [S] once the file is open"

tm send-keys -t main F2
wait_for "Sector #0 written to SAVED.REC" || fail "F2 did not write record 0"
wait_gone "Sector #0 written" || fail "the message stayed"

tm send-keys -t main S-F2
wait_for "Save a Range" || fail "Shift-F2 did not ask for the range"
tm send-keys -t main -l "2"
tm send-keys -t main Enter
tm send-keys -t main -l "4"
tm send-keys -t main Enter
wait_gone "Save a Range" || fail "the range did not end"
wait_for "Sector:        0 of        4" || fail "not back at sector 0"

tm send-keys -t main C-p
wait_for "Print <C>urrent sector only" || fail "Ctrl-P did not ask"
tm send-keys -t main -l "c"
wait_gone "Print <C>urrent" || fail "the print did not end"
screen_text | grep -qF "accessing printer" && fail "printing reported an error"

quit_editor
end_session

python3 - "$WORK" <<'PY' || fail "the recovery file or the printout is not what the target holds"
import sys
work = sys.argv[1]
target = open(f"{work}/five.bin", "rb").read()
sector = lambda k: target[k * 512:(k + 1) * 512]
saved = open(f"{work}/saved.rec", "rb").read()
assert saved == sector(0) + sector(2) + sector(3) + sector(4), "saved.rec"

def printed(data, number):
    labels = [" -"] + ["  |"] * 4 + ["  " + c for c in "Sector"] + [""]
    digits = str(number)
    labels += ["  " + digits[d] if d < len(digits) else "  |" for d in range(5)]
    labels += ["  |"] * 4 + [" -"]
    lines = []
    for k in range(22):
        chunk = data[k * 24:(k + 1) * 24]
        hexpart = "".join("%02X" % b for b in chunk).ljust(48)
        chars = "".join(chr(b) if 32 <= b <= 90 or 97 <= b <= 122 else "." for b in chunk).ljust(24)
        lines.append(hexpart + " " + chars + labels[k])
    return lines

got = open(f"{work}/out.prn", "rb").read().decode("latin-1").split("\r\n")
want = printed(sector(0), 0) + [""]
for n, (g, w) in enumerate(zip(got, want), 1):
    assert g == w, f"line {n}: {g!r} != {w!r}"
assert len(got) == len(want), f"{len(got)} lines"
PY

# A printer command that reads nothing for 2 seconds: the pipe fills, the
# program waits for it with the progress box on screen, then goes on.
start_shell tmux-256color
start_editor many.bin "|sleep 2; cat >'$WORK/slow.prn'"
wait_for "Sector:        0 of       63" || fail "the editor did not start"
tm send-keys -t main C-p
wait_for "Print <C>urrent sector only" || fail "Ctrl-P did not ask"
tm send-keys -t main -l "f"
wait_for "Printing sector" || fail "no progress box while the printer waits"
wait_gone "Printing sector" || fail "the whole target was not printed"
screen_text | grep -qF "accessing printer" && fail "a slow printer was reported as an error"
wait_for "Sector:        0 of       63" || fail "not back at the sector shown before"
quit_editor
python3 - "$WORK" <<'PY' || fail "the slow printer did not get the whole target"
import sys
data = open(f"{sys.argv[1]}/slow.prn", "rb").read()
assert data.count(b"\r\n") == 64 * 25 + 32, data.count(b"\r\n")
assert data.count(b"\x0c") == 33 and data.endswith(b"\x0c")
PY
echo "recovery file and printing in tmux: ok"
