#!/usr/bin/env bash
# Builds the Windows program and its deliveries (scripts/build-windows.sh) and runs every Windows
# test under wine, in a wine prefix of its own (build-windows/wineprefix, made afresh): the unit
# tests, the scenario scripts and the command-line tests of the cross build, then the zip and the
# installer against the Linux program (build/stablora, which scripts/test.sh builds first).
#   scripts/test-windows.sh [-jN]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/job-count.sh "$@"
scripts/build-windows.sh "-j$jobs"
start=$(date +%s)

source scripts/wine-session.sh
trap wine_session_end EXIT
wine_session_start "$root/build-windows/wineprefix"
qt=$(ls -d "${XDG_CACHE_HOME:-$HOME/.cache}"/stablora/qt6-mingw-* | grep -v -- -build | grep -v failed | sort -V | tail -n 1)
# The cross build's programs find Qt's and MinGW-w64's DLLs through WINEPATH.
WINEPATH="$(winepath -w "$qt/bin");$(winepath -w "$(ls -d /usr/lib/gcc/x86_64-w64-mingw32/*-posix | tail -n 1)");$(winepath -w /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
echo "test-windows: wine prefix in $(($(date +%s) - start)) s" >&2

status=0
ctest --test-dir build-windows/build -j "$jobs" --output-on-failure || status=1
echo "test-windows: tests of the cross build in $(($(date +%s) - start)) s" >&2

version=$(sed -n 's/^project(stablora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
tests/windows/package_test.sh "$root/build-windows/stablora-$version-win64.zip" \
  "$root/build-windows/stablora-$version-setup.exe" "$root/build/stablora" \
  "$root/build-windows/package_test" || status=1
echo "test-windows: everything in $(($(date +%s) - start)) s" >&2
exit $status
