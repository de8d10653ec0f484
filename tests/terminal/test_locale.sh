#!/usr/bin/env bash
# In a locale whose character set is not UTF-8 (LANG=C, the rescue shell's),
# an xterm runs in 8 bits and would show every UTF-8 glyph as several wrong
# characters: the bytes the program writes (under script) then hold no byte
# above 7Fh at all, the frame comes from the line-drawing set (smacs, then
# acsc's characters), and --show-keys says so. DEXLON_UTF8=1 brings UTF-8
# back whatever the locale.
source "$(dirname "$0")/lib.sh" "$1"

head -c 2048 /dev/urandom >"$WORK/four.bin" || fail "could not make the file"
start_shell tmux-256color

# run_logged LOG SETTINGS...: the editor under script with the settings,
# quit by its question once its key bar shows.
run_logged() {
  local log=$WORK/$1
  shift
  run_in_shell "clear; cd '$WORK' && env $* TERM=xterm-256color script -q -f -c '$DEXLON four.bin' '$log'; echo restored-\$?"
  wait_for "Sector:        0 of        3" || fail "$*: no main screen"
  quit_by_question
  wait_for "restored-0" || fail "$*: the shell did not get the terminal back"
}

run_logged c.log LANG=C LC_ALL=C
perl -0777 -ne 'exit(/[\x80-\xff]/ ? 1 : 0)' "$WORK/c.log" ||
  fail "under LANG=C the program wrote bytes above 7Fh"
# xterm-256color's line-drawing set: ESC ( 0, then q for a horizontal line.
perl -0777 -ne 'exit(/\e\(0[^\e]*q{10}/ ? 0 : 1)' "$WORK/c.log" ||
  fail "under LANG=C the frame is not drawn from the line-drawing set"

run_logged utf8.log LANG=C LC_ALL=C DEXLON_UTF8=1
grep -q "═" "$WORK/utf8.log" || fail "DEXLON_UTF8=1 did not draw the frame in UTF-8"
run_logged plain.log LANG=C.UTF-8
grep -q "═" "$WORK/plain.log" || fail "a UTF-8 locale did not draw the frame in UTF-8"
perl -0777 -ne 'exit(/\e\(0/ ? 1 : 0)' "$WORK/plain.log" ||
  fail "a UTF-8 locale used the line-drawing set"

# --show-keys says what was chosen.
for case in "LANG=C LC_ALL=C:line-drawing set and ASCII" "LANG=C LC_ALL=C DEXLON_UTF8=1:UTF-8"; do
  run_in_shell "clear; env ${case%%:*} '$DEXLON' --show-keys; echo restored-\$?"
  wait_for "Glyphs: ${case#*:}" || fail "${case%%:*}: --show-keys does not say 'Glyphs: ${case#*:}'"
  end_show_keys
  EVENTS=0
done
echo "locale: ok"
