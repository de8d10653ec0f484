#!/usr/bin/env bash
# The shipped program holds none of the headless test host: its symbols are
# in the test programs only. The program's own terminal host and a test
# program's headless host are looked for too, so that a program without
# symbols cannot pass for one without the headless host.
#   check_shipped_program.sh DEXLON TEST_PROGRAM
set -u
program=$1
test_program=$2
count() { nm -C "$1" | grep -c "$2"; }
status=0
if [ "$(count "$program" 'platform::TerminalHost::')" = 0 ]; then
  echo "FAIL: no symbols of the terminal host in $program: nothing to check"
  status=1
fi
if [ "$(count "$test_program" 'platform::HeadlessHost::')" = 0 ]; then
  echo "FAIL: no symbols of the headless host in $test_program"
  status=1
fi
headless=$(nm -C "$program" | grep 'HeadlessHost')
if [ -n "$headless" ]; then
  echo "FAIL: the headless host is linked into $program:"
  echo "$headless" | head -20
  status=1
fi
[ $status = 0 ] && echo "the shipped program holds no headless host"
exit $status
