#!/usr/bin/env bash
# Every key of the PC keyboard's set arrives with its KeyCode under TERM=xterm-256color.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keys_cases.sh"
check_keys xterm-256color
echo "keys under xterm-256color: ok"
