#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build and once in an
# address and undefined-behaviour sanitizer build; then the tests of the reading thread (the
# store's reading and cells) in a ThreadSanitizer build; then the Windows program's tests under
# wine (scripts/test-windows.sh; Qt for Windows is built on the first run and kept in a cache).
# JOBS sets how many jobs run at once (default: every core).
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
jobs=${JOBS:-$(nproc)}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTABLORA_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTABLORA_SANITIZE=ON -DSTABLORA_BENCH=OFF \
  -DSTABLORA_WERROR=ON
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTABLORA_TSAN=ON -DSTABLORA_BENCH=OFF \
  -DSTABLORA_WERROR=ON
cmake --build build-tsan -j "$jobs" --target store_tests app_tests
ctest --test-dir build-tsan --output-on-failure -j "$jobs" \
  -R '^(StartUpReadingTest|CellTest|DesktopSessionTest)\.'
if [ "$windows" = 1 ]; then
  scripts/test-windows.sh "-j$jobs"
fi
