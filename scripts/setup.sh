#!/usr/bin/env bash
# Installs what is missing (Debian packages), then configures and builds one
# build tree:
#   setup.sh [--benchmarks] [--only TARGET] BUILD_DIR [cmake options]
# Everything is built unless --only names the one target to build; with
# --only, only what building and running the editor needs is installed (the
# editor's start needs no test tool chain), else the test tools too;
# --benchmarks adds the tools the benchmarks time the editor against.
set -euo pipefail
cd "$(dirname "$0")/.."

# What building and running the editor needs: the compiler and build tools,
# ncurses, libblkid and The Sleuth Kit (what a sector is); dosfstools and
# mtools make run.sh's sample floppy.
editor_packages=(cmake ninja-build g++ pkg-config libncurses-dev libblkid-dev libtsk-dev dosfstools
  mtools)
# What the tests need besides: GoogleTest; tmux drives the terminal tests,
# perl and python3 read their screens and make fixtures; groff-base, man-db
# and mandoc lint the manual page; clang and its runtime (libFuzzer) build
# the second compiler's tests and the fuzz targets; uuid-runtime's uuidgen
# is the oracle of the GUID form; screen, and the X server, emulators and
# xdotool of tests/terminal/system_emulators.sh, run the program in real
# terminals; dpkg-dev's dpkg-shlibdeps gives the Debian package (cpack -G
# DEB) its dependencies; sleuthkit, ntfs-3g, gdisk, fdisk and e2fsprogs make
# and read the disk-layout tests' images; xfsprogs and btrfs-progs make the
# file systems the holes tests mount; nbdkit, libnbd-bin (nbdfuse) and fuse3
# make the failing disk of tests/sectors/system_faulty_disk.sh, gddrescue's
# ddrescue and ddrescuelog check its mapfiles.
test_packages=(libgtest-dev tmux perl python3 groff-base man-db mandoc clang libclang-rt-dev
  uuid-runtime screen xvfb xterm rxvt-unicode stterm xdotool dpkg-dev sleuthkit ntfs-3g gdisk
  fdisk e2fsprogs xfsprogs btrfs-progs nbdkit libnbd-bin fuse3 gddrescue)
# What benchmarks/ runs beside the editor: tmux drives it; ripgrep, xxd,
# perl and dd (coreutils), grep, cmp (diffutils), sleuthkit's ifind and
# ffind and ddrescue are the tools a user would pick instead, and hexedit
# and vbindiff the viewers whose screens are weighed against its; e2fsprogs
# makes the ext4 image; nbdkit, nbdfuse and fuse3 make the failing disk.
benchmark_packages=(tmux ripgrep xxd perl coreutils grep diffutils hexedit vbindiff sleuthkit
  e2fsprogs gddrescue nbdkit libnbd-bin fuse3)

packages=("${editor_packages[@]}")
if [ "${1:-}" = "--benchmarks" ]; then
  packages+=("${benchmark_packages[@]}")
  shift
fi
[ "${1:-}" = "--only" ] || packages+=("${test_packages[@]}")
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
