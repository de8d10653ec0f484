#!/usr/bin/env bash
# What the program writes to the terminal, read from a raw log of the pane's
# output. The bells of the start-up messages ring, although the screen has
# not been shown before them: a missing file (one bell, then the line in the
# shell), a read-only file and a drive that does not exist (three each), a
# target beyond the sector numbers (one). And every frame comes bracketed as
# one synchronized update, so the terminal never shows one half drawn.
source "$(dirname "$0")/lib.sh" "$1"

head -c 2560 /dev/urandom >"$WORK/five.bin" || fail "could not make the file"
head -c 1024 /dev/zero >"$WORK/locked.bin" && chmod 444 "$WORK/locked.bin" ||
  fail "could not make the read-only file"
# More sectors than the program reaches (2^40): a sparse file of 600 TiB,
# which only tmpfs holds (ext4 stops at 16 TiB); without it, that case is left out.
HUGE=
if HUGE_DIR=$(mktemp -d /dev/shm/dexlon-output-log-XXXXXX 2>/dev/null); then
  trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK" "$HUGE_DIR"' EXIT
  truncate -s 600T "$HUGE_DIR/huge.bin" 2>/dev/null && HUGE=$HUGE_DIR/huge.bin
fi

LOG=$WORK/output.log
start_shell tmux-256color
tm pipe-pane -t main -o "cat >>'$LOG'"
run_in_shell "cd '$WORK'"

bells() { tr -cd '\007' <"$LOG" | wc -c; }
# expect_bells BEFORE N WHAT: N bells have rung since BEFORE were counted.
expect_bells() {
  local want=$(($1 + $2))
  for ((i = 0; i < 100; i++)); do
    (($(bells) >= want)) && break
    sleep 0.05
  done
  sleep 0.2  # none more
  (($(bells) == want)) || fail "$3: $(($(bells) - $1)) bells, expected $2"
}

quit_editor() {
  quit_by_question
  wait_program_end || fail "the program did not end"
}

before=$(bells)
run_in_shell "'$DEXLON' missing.bin; echo code=\$?"
wait_for "code=1" || fail "a missing file did not end the program with code 1"
wait_for "Dexlon Error:  File not found." || fail "no line for the missing file"
expect_bells "$before" 1 "a missing file"

# message_at_start TARGET MESSAGE BELLS NEXT: the message and its bells,
# then, after Enter, the screen that shows NEXT.
message_at_start() {
  local before
  before=$(bells)
  run_in_shell "'$DEXLON' $1"
  wait_for "$2" || fail "$1: no message '$2'"
  expect_bells "$before" "$3" "$1"
  tm send-keys -t main Enter
  wait_for "$4" || fail "$1: no '$4' after the message"
}
leave_prompt() {
  tm send-keys -t main Escape
  wait_program_end || fail "Esc at the prompt did not end the program"
}
message_at_start locked.bin "That is a Read-Only file!" 3 "Enter file/disk"
leave_prompt
message_at_start 1: "Invalid disk letter:  try again!" 3 "Enter file/disk"
leave_prompt
if [ -n "$HUGE" ]; then
  message_at_start "'$HUGE'" "Sectors beyond 1099511627775 cannot be reached!" 1 "Sector:"
  quit_editor
else
  echo "note: no sparse file of 600 TiB on /dev/shm: the message beyond the last sector is not checked"
fi

# Frames: whatever lies outside the brackets holds no text of the screen.
: >"$LOG"
run_in_shell "'$DEXLON' five.bin"
wait_for "Sector:" || fail "no main screen"
tm send-keys -t main PgDn F7 PgDn
wait_for "Sector:        2 of        4" || fail "PgDn did not move"
quit_editor
frames=$(perl -0777 -ne 'print scalar(() = /\e\[\?2026h/g), " ", scalar(() = /\e\[\?2026l/g)' "$LOG")
opened=${frames% *}
closed=${frames#* }
((opened >= 3 && opened == closed)) || fail "frames opened $opened, closed $closed"
outside=$(perl -0777 -pe 's/\e\[\?2026h.*?\e\[\?2026l//gs' "$LOG")
for text in "Sector:" "FIVE.BIN" "Quit Dexlon?" "F1:Save"; do
  [[ "$outside" == *"$text"* ]] && fail "'$text' was drawn outside a synchronized frame"
done
echo "output log: ok"
