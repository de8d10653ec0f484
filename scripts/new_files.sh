#!/usr/bin/env bash
# Whether a run left new files in the work tree, which a test run must
# leave as it found it:
#   new_files.sh snapshot FILE   notes the files git does not track now
#   new_files.sh check FILE      names each one that has come since; fails if any
# The build trees (build*/) are the runs' own and do not count; files the
# .gitignore hides (a stray dexlon.prn, say) do.
set -euo pipefail
cd "$(dirname "$0")/.."

untracked() { git ls-files --others --exclude='/build*/' | LC_ALL=C sort; }

case "${1:-}" in
  snapshot) untracked >"$2" ;;
  check)
    new=$(untracked | LC_ALL=C comm -13 "$2" -)
    if [ -n "$new" ]; then
      echo "== the run left new files in the tree:"
      printf '%s\n' "$new"
      exit 1
    fi
    ;;
  *)
    echo "usage: $0 snapshot|check FILE" >&2
    exit 2
    ;;
esac
