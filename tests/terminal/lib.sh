# Shared by the terminal tests: a private tmux server with one 80 x 25 pane
# running a plain shell, and bounded waits on what the pane shows.
# Usage from a test: source "$(dirname "$0")/lib.sh" "$1"
set -u

DEXLON=$(realpath "$1")
SOCKET="dexlon-$(basename "$0" .sh)-$$"
WORK=$(mktemp -d)
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT

tm() { tmux -L "$SOCKET" -f /dev/null "$@"; }
# One server for the whole test: it must outlive the sessions ended between
# cases, or a new session could meet a server on its way out.
tm start-server \; set-option -g exit-empty off

fail() {
  echo "FAIL: $*"
  echo "--- the pane shows:"
  tm capture-pane -p -t main 2>/dev/null
  exit 1
}

# new_session [tmux new-session options...] COMMAND: the pane starts in the
# test's own work directory, whatever directory the test was started from,
# so whatever the program makes there goes away with it. Checked once the
# pane shows something: tmux moves the pane's process into the directory
# after starting it, before COMMAND runs, so what COMMAND shows comes after.
new_session() {
  tm new-session -d -s main -c "$WORK" "$@"
  for ((i = 0; i < 200; i++)); do
    [ -n "$(screen_text | tr -d ' \n')" ] && break
    sleep 0.05
  done
  [ -n "$(screen_text | tr -d ' \n')" ] || fail "the pane shows nothing"
  local pid path
  pid=$(tm display-message -p -t main '#{pane_pid}')
  path=$(readlink "/proc/$pid/cwd")
  [ "$path" = "$(realpath "$WORK")" ] || fail "the pane started in '$path', not in $WORK"
}

# start_shell TERM [columns rows] [extra environment...]: a shell without
# any user configuration, with a prompt the tests can find.
# The sanitizers' settings of the test run reach the program too.
start_shell() {
  local term=$1 cols=${2:-80} rows=${3:-25}
  shift 3 2>/dev/null || shift $#
  local sanitizers="${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS}"
  new_session -x "$cols" -y "$rows" \
    "env -i HOME=$WORK HISTFILE= PATH=/usr/bin:/bin TERM=$term LANG=C.UTF-8 $sanitizers $* PS1='$ ' bash --norc --noprofile"
  tm set-option -t main -g status off
  wait_for '$' || fail "no shell prompt"
}

screen_text() { tm capture-pane -p -t main; }

# The pane's row n (1-based), as text.
row() { tm capture-pane -p -t main -S $(($1 - 1)) -E $(($1 - 1)); }

# wait_for TEXT [tries]: until the pane shows TEXT (50 ms a try, 10 s by default).
wait_for() {
  local text=$1 tries=${2:-200}
  for ((i = 0; i < tries; i++)); do
    screen_text | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  return 1
}

# wait_gone TEXT: until the pane no longer shows TEXT (10 s at most).
wait_gone() {
  for ((i = 0; i < 200; i++)); do
    screen_text | grep -qF -- "$1" || return 0
    sleep 0.05
  done
  return 1
}

# wait_row N TEXT [tries]: until row N shows TEXT (50 ms a try, 10 s by default).
wait_row() {
  local n=$1 text=$2 tries=${3:-200}
  for ((i = 0; i < tries; i++)); do
    row "$n" | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  return 1
}

run_in_shell() {
  tm send-keys -t main -l "$1"
  tm send-keys -t main Enter
}

# Esc, the quit question, and y.
quit_by_question() {
  tm send-keys -t main Escape
  wait_for "Quit Dexlon?" || fail "Esc did not ask to quit"
  tm send-keys -t main y
}

# After a command line that ends in `echo "exit=$?" >done; echo restored-$?`:
# the shell has the terminal back, and (with `exit`) the program ended with 0.
# An earlier run's restored-0 shows again as soon as the program leaves its
# screen, before the shell has written done: the file's line is waited for,
# and the file taken away once read, so that the next run's check reads
# its own.
expect_shell_back() {
  wait_for "restored-0" || fail "the shell did not get the terminal back"
  [ "${1:-}" = exit ] || return 0
  for ((i = 0; i < 200; i++)); do
    grep -qx "exit=[0-9]*" "$WORK/done" 2>/dev/null && break
    sleep 0.05
  done
  grep -qx "exit=0" "$WORK/done" 2>/dev/null || fail "exit code: $(cat "$WORK/done" 2>/dev/null)"
  rm -f "$WORK/done"
}

# Starts the diagnostic screen from the shell and waits for it.
start_show_keys() {
  EVENTS=0
  run_in_shell "$DEXLON --show-keys"
  wait_for "Dexlon --show-keys" || fail "the --show-keys screen did not appear"
  # The first screen is complete when its last text has come.
  wait_for "Last keys and clicks" || fail "the --show-keys screen stayed incomplete"
}

# The log's newest line is the last row, the four before it older ones;
# every entry is numbered.
LOG_ROW=25
EVENTS=0

# log_entry N: the log line of entry N, if it is on screen.
log_entry() {
  local number
  number=$(printf '%4d  ' "$1")
  tm capture-pane -p -t main -S $((LOG_ROW - 5)) -E $((LOG_ROW - 1)) | grep -m1 -E "^ *$number" || true
}

# expect_event TEXT: the next entry shows TEXT (10 s at most). A capture
# may catch the row half drawn, however long the program takes to finish
# it: only the last look counts.
expect_event() {
  EVENTS=$((EVENTS + 1))
  local line
  for ((i = 0; i < 200; i++)); do
    line=$(log_entry $EVENTS)
    [[ -n "$line" && "$line" == *"$1"* ]] && return 0
    sleep 0.05
  done
  [ -n "$line" ] && fail "entry $EVENTS: expected '$1', got '$line'"
  fail "entry $EVENTS ('$1') never came"
}

# press KEY TEXT: tmux sends the key, the log shows TEXT.
press() {
  tm send-keys -t main "$1"
  expect_event "$2"
}

# Leaves the diagnostic screen by Esc twice; the first Esc is logged on its
# own once the escape delay has passed.
end_show_keys() {
  tm send-keys -t main Escape
  expect_event "KeyCode 27  Esc"
  tm send-keys -t main Escape
  wait_program_end || fail "Esc Esc did not end the program"
}

# Until the shell runs in the pane again and the alternate screen is gone
# (typing on at once would join the last Esc with the next key as Alt). A
# terminal without an alternate screen (linux, vt100) never shows one.
wait_program_end() {
  for ((i = 0; i < 200; i++)); do
    [ "$(tm display-message -p -t main '#{pane_current_command} #{alternate_on}')" = "bash 0" ] &&
      return 0
    sleep 0.05
  done
  return 1
}

# x10 BUTTON COLUMN ROW (1-based, in the terminal): a mouse report in the
# X10 form, ESC [ M and three bytes; button 3 is the release.
x10() {
  printf '\e[M%b%b%b' "\\x$(printf %02x $((32 + $1)))" "\\x$(printf %02x $((32 + $2)))" \
    "\\x$(printf %02x $((32 + $3)))"
}

# tmux's view of the pane: alternate screen, mouse reporting, cursor shown.
pane_modes() { tm display-message -p -t main '#{alternate_on} #{mouse_any_flag} #{cursor_flag}'; }

# Ends the pane's session, so the next start_shell begins afresh.
end_session() {
  tm kill-session -t main
  LOG_ROW=25
}
