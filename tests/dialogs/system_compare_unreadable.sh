#!/usr/bin/env bash
# An unreadable sector on one side of a comparison is unknown, not a
# difference: an image compared, in a private tmux server, with the same
# image served by nbdkit through nbdfuse with the ddrescue filter, whose map
# makes sectors 2048 to 2055 fail to read. Ctrl-N passes them as unknown
# and finds no difference; the map of the differences marks them "?".
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../terminal/lib.sh" "$1"
for tool in nbdkit nbdfuse fusermount3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -c /dev/fuse ] || { echo "skipped: no /dev/fuse"; exit 77; }
mkdir "$WORK/mnt"
head -c $((4096 * 512)) /dev/urandom >"$WORK/disk.img"
cat >"$WORK/bad.map" <<'MAP'
# Mapfile
0x00000000     +               1
#      pos        size  status
0x00000000  0x00100000  +
0x00100000  0x00001000  -
0x00101000  0x000FF000  +
MAP
nbdfuse -r "$WORK/mnt" --command nbdkit -s --filter=ddrescue file "$WORK/disk.img" \
  ddrescue-mapfile="$WORK/bad.map" </dev/null >"$WORK/nbdfuse.log" 2>&1 &
echo $! >"$WORK/nbdfuse.pid"
# The unmount is bounded (the editor may not have let go of the file yet
# when its pane is killed): tried again, then lazy, then nbdfuse stopped.
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; "$here/../sectors/faulty_disk/faulty_disk_down.sh" "$WORK"; rm -rf "$WORK"' EXIT
# nbdkit and nbdfuse take their time on a busy machine: waited for as long
# as nbdfuse runs (30 s at most).
for ((i = 0; i < 600; i++)); do
  [ -e "$WORK/mnt/nbd" ] && break
  kill -0 "$(cat "$WORK/nbdfuse.pid")" 2>/dev/null || { echo "skipped: nbdfuse did not mount here"; cat "$WORK/nbdfuse.log"; exit 77; }
  sleep 0.05
done
[ -e "$WORK/mnt/nbd" ] || fail "nbdfuse did not mount in 30 s"
if dd if="$WORK/mnt/nbd" of=/dev/null bs=512 skip=2048 count=1 status=none 2>/dev/null; then
  echo "skipped: the ddrescue filter did not make sector 2048 unreadable"
  exit 77
fi

start_shell tmux-256color
run_in_shell "cd '$WORK' && '$DEXLON' disk.img; echo restored-\$?"
wait_for "F10:Help" || fail "the editor did not start"
tm send-keys -t main S-F5
wait_for "File or disk" || fail "Shift-F5 did not ask for a file"
tm send-keys -t main C-e
tm send-keys -t main -l "$WORK/mnt/nbd"
tm send-keys -t main Enter
wait_row 2 "same" || fail "the comparison did not open"
tm send-keys -t main C-n
wait_for "No difference after sector 0, 8 sectors unknown (unreadable)" 200 ||
  fail "the unreadable sectors were not counted as unknown"
tm send-keys -t main Space
tm send-keys -t main S-F5
wait_for "Compared with" || fail "Shift-F5 did not offer to close"
tm send-keys -t main r
wait_for "New file for the map" || fail "no name asked for the map"
tm send-keys -t main -l "$WORK/ranges.txt"
tm send-keys -t main Enter
wait_for "0 sectors differ, 8 unknown; map saved" 200 || fail "the map was not saved"
grep -qx "? 2048-2055" "$WORK/ranges.txt" || fail "the map does not list the unknown sectors: $(cat "$WORK/ranges.txt")"
tm send-keys -t main Space
quit_by_question
expect_shell_back
echo "unreadable sectors in a comparison: ok"
