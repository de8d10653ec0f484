#!/usr/bin/env bash
# Every key of the PC keyboard's set arrives with its KeyCode under TERM=tmux-256color.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keys_cases.sh"
check_keys tmux-256color
echo "keys under tmux-256color: ok"
