#!/usr/bin/env bash
# Installs what the benchmarks run (the editor's packages and the tools it
# is timed against) and builds the editor alone in build-release/, the
# build the benchmarks time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --benchmarks --only dexlon build-release -DCMAKE_BUILD_TYPE=Release
