#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build and once in an
# address and undefined-behaviour sanitizer build, then the Windows program's tests under wine
# (scripts/test-windows.sh; Qt for Windows is built on the first run and kept in a cache).
#   scripts/test.sh [--no-windows]    --no-windows: the Linux builds only, for a quick run
set -euo pipefail
cd "$(dirname "$0")/.."
windows=1
for arg in "$@"; do
  case $arg in
    --no-windows) windows=0 ;;
    *) echo "usage: $0 [--no-windows]" >&2; exit 2 ;;
  esac
done
scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTABLORA_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTABLORA_SANITIZE=ON -DSTABLORA_BENCH=OFF \
  -DSTABLORA_WERROR=ON
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"
if [ "$windows" = 1 ]; then
  scripts/test-windows.sh "-j$jobs"
fi
