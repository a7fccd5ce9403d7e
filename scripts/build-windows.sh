#!/usr/bin/env bash
# Builds the Windows program (MinGW-w64, against Qt built here from Debian's source) and its two
# deliveries:
#   build-windows/stablora-VERSION-win64.zip   a folder to unpack and run, nothing to install
#   build-windows/stablora-VERSION-setup.exe   an installer with Japanese pages (/S: silent)
# The cross build (with its unit tests) is build-windows/build. Installs from Debian's packages
# what it needs. Each step's time goes to standard error.
#   scripts/build-windows.sh [-jN]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/job-count.sh "$@"
step_start=$(date +%s)
step() {
  local now
  now=$(date +%s)
  echo "build-windows: $1 in $((now - step_start)) s" >&2
  step_start=$now
}

scripts/install-deps.sh --windows
step "packages"
qt=$(scripts/build-qt-mingw.sh "-j$jobs" | tail -n 1)
step "Qt for MinGW ($qt)"

out=$root/build-windows
build=$out/build
cmake -S . -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DSTABLORA_WERROR=ON \
  -DSTABLORA_BENCH=OFF -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_FIND_ROOT_PATH="$qt" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
cmake --build "$build" -j "$jobs"
step "program and unit tests"

version=$(sed -n 's/^project(stablora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=stablora-$version-win64
folder=$out/$name
rm -rf "$folder"
mkdir -p "$folder/plugins/platforms" "$folder/plugins/styles" "$folder/translations" "$folder/sample"
cp "$build/stablora.exe" "$folder/"
x86_64-w64-mingw32-strip "$folder/stablora.exe"
cp "$qt/plugins/platforms/qwindows.dll" "$qt/plugins/platforms/qoffscreen.dll" \
  "$folder/plugins/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/plugins/styles/"
cp /usr/share/qt6/translations/qtbase_ja.qm "$folder/translations/"
# Qt looks for its plugins and translations beside the program.
printf '[Paths]\r\nPrefix = .\r\nPlugins = plugins\r\nTranslations = translations\r\n' \
  >"$folder/qt.conf"
# The DLLs that the program and its plugins load, found among Qt's and MinGW-w64's, followed
# through the DLLs they load in turn.
dll_dirs=("$qt/bin" /usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib)
queue=("$folder/stablora.exe" "$folder"/plugins/*/*.dll)
while [ ${#queue[@]} -gt 0 ]; do
  binary=${queue[0]}
  queue=("${queue[@]:1}")
  for dll in $(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
    [ -e "$folder/$dll" ] && continue
    for dir in "${dll_dirs[@]}"; do
      if [ -e "$dir/$dll" ]; then
        cp "$dir/$dll" "$folder/"
        queue+=("$folder/$dll")
        break
      fi
    done
  done
done
# Without their symbols: the program's own were stripped above.
x86_64-w64-mingw32-strip --strip-unneeded "$folder"/*.dll "$folder"/plugins/*/*.dll
cp data/sample/Stablora_*.txt "$folder/sample/"
# Notepad and every editor take UTF-8 with its mark; lines end in CR LF.
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' packaging/windows/usage_ja.txt; } >"$folder/使い方.txt"
sed 's/$/\r/' LICENSE >"$folder/LICENSE.txt"
step "program folder"

rm -f "$out/$name.zip"
# The names in UTF-8, marked as such (Explorer reads a Japanese name right on any Windows),
# which Python's zipfile does and Debian's zip does not.
(cd "$out" && /usr/bin/python3 -m zipfile -c "$name.zip" "$name")
step "zip"

# The uninstaller removes exactly what was installed: each file, then each folder, deepest first.
files=$out/uninstall-files.nsh
(
  cd "$folder"
  find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
  find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
) >"$files"
makensis -INPUTCHARSET UTF8 -V2 -DVERSION="$version" -DSOURCE="$folder" -DFILES="$files" \
  -DICON="$build/generated/stablora.ico" -DOUTFILE="$out/stablora-$version-setup.exe" \
  packaging/windows/stablora.nsi >/dev/null
step "installer"
ls -l "$out/$name.zip" "$out/stablora-$version-setup.exe" >&2
