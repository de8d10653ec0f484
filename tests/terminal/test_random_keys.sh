#!/usr/bin/env bash
# A few hundred random keys, pastes of binary junk, mouse reports and
# resizes against the real program on an mkfs.fat image mapped as drive A:.
# Nothing is ever confirmed (no Y or y is typed, none is pasted), so after
# it all the program still ends through the quit question, the terminal is
# given back with the modes it had, and the image equals its copy.
#   DEXLON_RANDOM_SEED=N replays one run (the seed is printed);
#   DEXLON_RANDOM_KEYS=N sets how many steps (default 300).
# The program runs as the pane's own command, not from an interactive
# shell: a key that arrives after an early end goes nowhere.
source "$(dirname "$0")/lib.sh" "$1"

seed=${DEXLON_RANDOM_SEED:-$(( $(date +%s) % 100000 ))}
steps=${DEXLON_RANDOM_KEYS:-300}
echo "random keys: seed $seed, $steps steps"

PATH="$PATH:/sbin:/usr/sbin" mkfs.fat -C "$WORK/floppy.img" 1440 >/dev/null || fail "no mkfs.fat"
cp "$WORK/floppy.img" "$WORK/orig.img"
# The customization screen saves into the executable DEXLON names: a copy.
cp "$DEXLON" "$WORK/dexlon-copy"
mkdir "$WORK/journal"

sanitizers="${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS}"
# The pane starts in the work directory: recovery files the keys name are
# made there.
cat >"$WORK/run.sh" <<SCRIPT
stty -g >"$WORK/before"
"$DEXLON" A:
echo "\$?" >"$WORK/status"
stty -g >"$WORK/after"
exec sleep 600
SCRIPT
new_session -x 80 -y 25 \
  "env -i HOME=$WORK PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 $sanitizers DEXLON_DRIVE_A=$WORK/floppy.img DEXLON=$WORK/dexlon-copy DEXLON_JOURNAL=$WORK/journal DEXLON_PRINTER=/dev/null sh $WORK/run.sh"
tm set-option -t main -g status off
wait_for "Sector:        0 of     2879" || fail "the image did not open"

# Every key tmux can send but y and Y (nothing may be confirmed), F5 (its
# prompt ends the program at the next Esc) and Ctrl-Z (the customization
# screen could turn the write question off).
keys=(F1 F2 F3 F4 F6 F7 F8 F9 F10 F11 F12 S-F1 S-F2 S-F4 S-F7 S-F8 C-F1 M-F7 M-F10
  Up Down Left Right Home End PgUp PgDn IC DC BTab Tab Enter Escape BSpace Space
  C-Left C-Right C-Home C-End M-a M-x C-a C-c C-e C-p C-r C-y C-\\ C-@
  a b c d e f n N o O q Q s 0 1 2 3 4 5 7 8 9 A B C D E F '*' '.' '/' '$' '-')
# junk_escapes N: N bytes of any value as printf escapes, the next ones of
# $RANDOM's sequence (drawn here, not in a subshell, which would draw from
# a sequence of its own).
junk_escapes() {
  JUNK=""
  local byte
  for ((b = 0; b < $1; b++)); do
    printf -v byte '\\x%02x' $((RANDOM % 256))
    JUNK+=$byte
  done
}
# make_plan: the run's steps, one a line, every choice drawn from $RANDOM
# here in this shell (a subshell or /dev/urandom would draw outside the
# seed's sequence).
make_plan() {
  local r col line button w h
  local sizes=("80 25" "100 30" "132 43" "81 26" "80 25")
  for ((step = 0; step < steps; step++)); do
    r=$((RANDOM % 100))
    if ((r < 80)); then
      printf 'key %s\n' "${keys[RANDOM % ${#keys[@]}]}"
    elif ((r < 88)); then
      junk_escapes $((1 + RANDOM % 40))
      printf 'paste %s\n' "$JUNK"
    elif ((r < 96)); then
      # A click (X10 report) anywhere but the key bar's F5 label.
      col=$((1 + RANDOM % 80)) line=$((1 + RANDOM % 25)) button=$((RANDOM % 3))
      ((line == 25 && col >= 37 && col <= 42)) && col=30
      printf 'click %s %s %s\n' "$button" "$col" "$line"
    else
      read -r w h <<<"${sizes[RANDOM % ${#sizes[@]}]}"
      printf 'resize %s %s\n' "$w" "$h"
    fi
    ((RANDOM % 4 == 0)) && printf 'sleep 0.0%s\n' $((RANDOM % 5))
  done
}
# The seed decides the whole run: drawn twice from it, the plans are equal.
RANDOM=$seed
make_plan >"$WORK/plan"
RANDOM=$seed
make_plan >"$WORK/plan-again"
cmp -s "$WORK/plan" "$WORK/plan-again" || fail "seed $seed does not decide the run's steps"

pastes=0 clicks=0 resizes=0
while read -r kind a b c; do
  case $kind in
    key) tm send-keys -t main "$a" ;;
    paste)
      # Junk without Y, y or Ctrl-Z, straight into the pane as a paste.
      printf '%b' "$a" | tr -d 'yY\032' >"$WORK/junk"
      tm load-buffer -b junk "$WORK/junk" && tm paste-buffer -b junk -t main -d
      pastes=$((pastes + 1))
      ;;
    click)
      tm send-keys -t main -l "$(x10 "$a" "$b" "$c")$(x10 3 "$b" "$c")"
      clicks=$((clicks + 1))
      ;;
    resize)
      tm resize-window -t main -x "$a" -y "$b"
      resizes=$((resizes + 1))
      ;;
    sleep) sleep "$a" ;;
  esac
done <"$WORK/plan"
tm resize-window -t main -x 80 -y 25
echo "sent $steps steps: $pastes pastes, $clicks clicks, $resizes resizes"

# Out of whatever dialog is open, up to the quit question, and yes. The
# questions that take only their letters (the search's Y/N, the recovery
# file's A/O) are answered no and append. Each answer waits for the screen
# to change and settle (or 2 s, for a key that shows nothing): a key sent
# while the last is still on its way would meet a screen it was not meant
# for (an Esc would take the quit question away again before the y came).
quit_asked=false
for ((i = 0; i < 40; i++)); do
  [ -f "$WORK/status" ] && break
  shown=$(screen_text)
  if grep -qF "Quit Dexlon?" <<<"$shown"; then
    quit_asked=true
    tm send-keys -t main y
  elif grep -qF "(Y/N):" <<<"$shown"; then
    tm send-keys -t main n
  elif grep -qF "(A/O):" <<<"$shown"; then
    tm send-keys -t main a
  else
    tm send-keys -t main Escape
  fi
  previous=$shown
  for ((k = 0; k < 40; k++)); do
    [ -f "$WORK/status" ] && break
    sleep 0.05
    now=$(screen_text)
    # Changed, and the same twice running: the whole frame, not half of it.
    [ "$now" != "$shown" ] && [ "$now" = "$previous" ] && break
    previous=$now
  done
done
for ((i = 0; i < 200; i++)); do
  [ -f "$WORK/status" ] && break
  sleep 0.05
done
[ -f "$WORK/status" ] || fail "the program did not end (seed $seed)"
$quit_asked || fail "the program ended before the quit question (seed $seed)"
[ "$(cat "$WORK/status")" = 0 ] || fail "exit status $(cat "$WORK/status") (seed $seed)"
cmp -s "$WORK/before" "$WORK/after" || fail "the terminal modes were not restored (seed $seed)"
for ((i = 0; i < 100; i++)); do
  [ "$(pane_modes)" = "0 0 1" ] && break
  sleep 0.05
done
[ "$(pane_modes)" = "0 0 1" ] || fail "terminal left as '$(pane_modes)' (seed $seed)"
cmp "$WORK/orig.img" "$WORK/floppy.img" || fail "the image changed, though nothing was confirmed (seed $seed)"
echo "random keys: ok"
