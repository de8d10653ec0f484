#!/usr/bin/env bash
# How much the program writes to the terminal, counted under `script` with
# TERM=xterm-256color: a PgDn over random bytes and over zeros stays within
# its byte budget (the cells that changed, each change of colours one
# sequence), and what the terminal then shows is cell for cell the screen
# the program has always drawn (goldens/pgdn_*.txt, tmux's capture with
# colours). And the exit gives the cursor back in the terminal's own shape.
source "$(dirname "$0")/lib.sh" "$1"
here=$(dirname "$0")

# Fixed random bytes, so the count and the screen are the same every run.
perl -e 'srand(27); print map { chr int rand 256 } 1 .. 4 * 512' >"$WORK/random.bin" ||
  fail "could not make the random file"
head -c 2048 /dev/zero >"$WORK/zeros.bin" || fail "could not make the zeros"

# pgdn_bytes FILE: starts the editor under script, presses PgDn once, and
# prints the bytes written for it; leaves the pane's capture in $WORK/screen.
pgdn_bytes() {
  local log=$WORK/$1.log before after
  : >"$log"
  run_in_shell "cd '$WORK' && TERM=xterm-256color script -q -f -c '$DEXLON $1' '$log'; echo restored-\$?"
  wait_for "Sector:        0 of        3" || fail "$1: no main screen"
  wait_for "F10:Help" || fail "$1: no key bar"
  # The screen is complete once the log stops growing.
  settle "$log"
  before=$(stat -c %s "$log")
  tm send-keys -t main NPage
  wait_for "Sector:        1 of        3" || fail "$1: PgDn did not move"
  settle "$log"
  after=$(stat -c %s "$log")
  tm capture-pane -pe -t main >"$WORK/screen"
  quit_by_question
  wait_for "restored-0" || fail "$1: the shell did not get the terminal back"
  run_in_shell clear
  wait_for '$' || fail "no prompt after clear"
  echo $((after - before))
}

settle() {
  local size=-1
  for ((i = 0; i < 100; i++)); do
    [ "$(stat -c %s "$1")" = "$size" ] && return 0
    size=$(stat -c %s "$1")
    sleep 0.1
  done
}

start_shell tmux-256color

bytes=$(pgdn_bytes random.bin) || fail "$bytes"
((bytes <= 4000)) || fail "a PgDn of random bytes wrote $bytes bytes (at most 4000)"
diff -u "$here/goldens/pgdn_random.txt" "$WORK/screen" || fail "the screen after PgDn differs"
# Two SGR sequences back to back would be one change of colours sent apart.
perl -0777 -ne 'exit(/\e\[[0-9;]*m\e\[[0-9;]*m/ ? 1 : 0)' "$WORK/random.bin.log" ||
  fail "two SGR sequences in a row"

# On the way out the cursor gets the terminal's own shape back (DECSCUSR
# 0), not the steady block xterm's description names as Se, and is shown.
perl -0777 -ne '@s = /\e\[(\d) q/g; exit(@s >= 2 && $s[-1] eq "0" && /\e\[\?25h\e\[0 q/ ? 0 : 1)' \
  "$WORK/random.bin.log" || fail "the exit did not restore the cursor's shape (DECSCUSR 0)"

# Tab stops as a user may have left them (every third column): the program
# sets its own before it moves by tabs, so the screen is the same.
run_in_shell "tabs -3"
bytes=$(pgdn_bytes random.bin) || fail "$bytes"
diff -u "$here/goldens/pgdn_random.txt" "$WORK/screen" ||
  fail "the screen after PgDn differs where the tab stops were every third column"
grep -q $'\t' "$WORK/random.bin.log" || fail "no tab moved the cursor"

bytes=$(pgdn_bytes zeros.bin) || fail "$bytes"
((bytes <= 200)) || fail "a PgDn of zeros wrote $bytes bytes (at most 200)"
diff -u "$here/goldens/pgdn_zeros.txt" "$WORK/screen" || fail "the screen after PgDn differs"
echo "output bytes: ok"
