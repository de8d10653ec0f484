#!/usr/bin/env bash
# Under TERM=rxvt-unicode-256color the keys arrive as rxvt-unicode sends
# them (tmux passes the bytes on as they are, send-keys -H): Shift-Fn as its
# terminfo's F(n+10), Ctrl and Ctrl-Shift as CSI n ^ and CSI n @, Shift as
# CSI n $, Alt as an Esc before the key; every Shift-F and Alt-F key of the
# key bars, and Ctrl-PgUp / Ctrl-PgDn, reach the program as the PC's keys.
source "$(dirname "$0")/lib.sh" "$1"

# send_hex TEXT BYTES...: the bytes in one piece; the log shows TEXT.
send_hex() {
  local text=$1
  shift
  tm send-keys -t main -H "$@"
  expect_event "$text"
}
# hex STRING: the bytes of STRING as send-keys -H takes them.
hex() { printf '%s' "$1" | od -An -tx1 | tr -s ' \n' '  '; }

start_shell rxvt-unicode-256color
start_show_keys
while read -r sequence text; do
  # shellcheck disable=SC2046
  send_hex "$text" $(hex "$(printf '%b' "$sequence")")
done <<'CASES'
\e[11~ KeyCode 315  F1
\e[12~ KeyCode 316  F2
\e[14~ KeyCode 318  F4
\e[21~ KeyCode 324  F10
\e[23~ KeyCode 340  S-F1
\e[24~ KeyCode 341  S-F2
\e[25~ KeyCode 342  S-F3
\e[26~ KeyCode 343  S-F4
\e[31~ KeyCode 346  S-F7
\e[32~ KeyCode 347  S-F8
\e[34~ KeyCode 349  S-F10
\e\e[12~ KeyCode 361  A-F2
\e\e[18~ KeyCode 366  A-F7
\e\e[19~ KeyCode 367  A-F8
\e[11^ KeyCode 350  C-F1
\e[18^ KeyCode 356  C-F7
\e[5^ KeyCode 388  C-PgUp
\e[6^ KeyCode 374  C-PgDn
\e[7^ KeyCode 375  C-Home
\e[8^ KeyCode 373  C-End
\e[6@ KeyCode 374  C-PgDn
\e[5$ KeyCode 329  PgUp
\e[7~ KeyCode 327  Home
\e[8~ KeyCode 335  End
\e[a KeyCode 328  Up
\e[d KeyCode 331  Left
\eOc KeyCode 372  C-Right
\eOd KeyCode 371  C-Left
CASES
end_show_keys
run_in_shell 'echo restored-$?'
wait_for "restored-0" || fail "no exit code 0 in the shell after Esc Esc"
echo "keys under rxvt-unicode-256color: ok"
