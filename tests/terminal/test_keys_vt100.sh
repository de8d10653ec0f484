#!/usr/bin/env bash
# Every key of the PC keyboard's set arrives with its KeyCode under TERM=vt100,
# whose description knows no PgUp, PgDn, Ins, Del or F5 and up: the terminal
# sends their VT220 forms all the same.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keys_cases.sh"
check_keys vt100
echo "keys under vt100: ok"
