#!/usr/bin/env bash
# Installs from Debian's packages whatever the build and the tests need and is missing; does
# nothing when everything is there. With --windows, also what the Windows program's build and its
# tests need.
set -euo pipefail
# desktop-file-utils, appstream and man-db check the desktop entry, the metadata and the manual; dpkg-dev and file
# let CPack find the Debian package's dependencies; qt6-translations-l10n gives Qt's own dialogs
# their Japanese texts.
packages=(cmake ninja-build g++ clang clang-format libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev libgl-dev libfontconfig-dev zlib1g-dev fonts-ipafont-gothic libc-bin qt6-translations-l10n
          desktop-file-utils appstream man-db dpkg-dev file)
# For Windows: the MinGW-w64 compiler (posix threads) and its zlib, GoogleTest's sources, wine to
# run the tests, NSIS for the installer, Python's zipfile to make the zip and unzip to test it,
# the locales' sources for a Japanese locale that wine reads the display language from (made by
# the tests in a folder of their own); dpkg-dev unpacks Qt's source.
if [ "${1:-}" = "--windows" ]; then
  packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64 nsis
             python3-minimal unzip locales)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
