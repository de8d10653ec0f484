# Shared by the shell checks outside the terminal tests: a failure count that
# every check adds to, and a work directory removed at the end.
# Usage: source "$(dirname "$0")/../support/check_lib.sh"
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
