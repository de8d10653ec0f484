#!/usr/bin/env bash
# Installs what the build and the tests need (Debian packages), then
# configures and builds one build tree:
#   setup.sh [--only TARGET] BUILD_DIR [cmake options]
# Everything is built unless --only names the one target to build.
set -euo pipefail
cd "$(dirname "$0")/.."

# perl and python3: the terminal tests read screens and make fixtures with
# them; groff-base, man-db and mandoc lint the manual page; clang and its
# runtime (libFuzzer) build the second compiler's tests and the fuzz targets;
# xfsprogs and btrfs-progs make the file systems the holes tests mount.
packages=(cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev dosfstools mtools tmux perl
  python3 groff-base man-db mandoc clang libclang-rt-dev xfsprogs btrfs-progs)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
fi

target=()
if [ "${1:-}" = "--only" ]; then
  target=(--target "$2")
  shift 2
fi
build_dir=${1:-build}
shift || true
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir" "${target[@]}"
