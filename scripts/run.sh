#!/usr/bin/env bash
# Sets everything up and starts the editor: run.sh [target] [/B].
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
exec build/dexlon "$@"
