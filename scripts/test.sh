#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build and once in an
# address and undefined-behaviour sanitizer build; then the tests of the reading thread (the
# store's reading and cells) in a ThreadSanitizer build. JOBS sets how many jobs run at once
# (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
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
# Only the store's: Debian's Qt is not built for ThreadSanitizer, which then reports the inner
# workings of Qt's own thread pool in any test that starts an application.
cmake --build build-tsan -j "$jobs" --target store_tests
ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R '^(StartUpReadingTest|CellTest)\.'
