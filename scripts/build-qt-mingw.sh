#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (MinGW-w64, posix threads) from Debian's own qt6-base source
# package, with Debian's patches applied, against Debian's Qt host tools, and installs it into
#   ${XDG_CACHE_HOME:-$HOME/.cache}/stablora/qt6-mingw-VERSION
# (VERSION is the source package's). A finished build there is reused; the build runs in a
# temporary folder and is moved into place only when complete, so a killed build is never taken
# for a finished one. Prints the install folder on its last line.
#
# The source comes through apt with a state of its own (sources, lists and cache in a temporary
# folder): the deb-src entries are made from the machine's package sources, whose configuration
# stays untouched.
#
#   scripts/build-qt-mingw.sh [-jN]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/job-count.sh" "$@"
cache=${XDG_CACHE_HOME:-$HOME/.cache}/stablora
mkdir -p "$cache"

work=$(mktemp -d "$cache/qt6-mingw-build.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A private apt: deb-src twins of the machine's own deb entries.
apt_dir=$work/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -e "$f" ] || continue
  sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=root"
          -o "Debug::NoLocking=1")
# A source that offers no deb-src entries fails here; the others are enough.
apt-get "${apt_opts[@]}" -qq update || true

# The source that matches the host tools when the lists still carry it, else the newest.
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
versions=$(apt-cache "${apt_opts[@]}" showsrc qt6-base | sed -n 's/^Version: //p')
if [ -z "$versions" ]; then
  echo "no qt6-base source package in the machine's package sources" >&2
  exit 1
fi
if grep -qxF "$host_version" <<<"$versions"; then
  version=$host_version
else
  version=$(printf '%s\n' $versions | sort -V | tail -n 1)
  echo "qt6-base $host_version has no source in the lists; using $version" >&2
fi
prefix=$cache/qt6-mingw-$version
if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
  echo "$prefix"
  exit 0
fi

# A failed step keeps its log beside the cache and shows its errors.
failed() {
  cp "$work/$1.log" "$cache/qt6-mingw-$1-failed.log"
  grep -E -m 20 -A 3 "error:|FAILED:" "$work/$1.log" >&2 || tail -n 40 "$work/$1.log" >&2
  echo "Qt's $1 failed; its log: $cache/qt6-mingw-$1-failed.log" >&2
  exit 1
}

start=$(date +%s)
mkdir -p "$work/src"
(cd "$work/src" && apt-get "${apt_opts[@]}" -qq source --download-only "qt6-base=$version")
dsc=$(ls "$work"/src/qt6-base_*.dsc)
dpkg-source -x "$dsc" "$work/src/qt6-base" >/dev/null

# Core, Gui, Widgets and PrintSupport, the Windows and offscreen platforms and the Windows
# style, and Test for the front end's tests; the rest is switched off. The free source has no wintab, so no tablet events; the
# Windows platform of this Qt does not build without OpenGL, and its print engine needs the
# DirectWrite font engine, which comes with Direct2D.
stage=$work/install
cmake -S "$work/src/qt6-base" -B "$work/build" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" -DBUILD_SHARED_LIBS=ON \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_testlib=ON -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl=ON \
  -DFEATURE_opengl_desktop=ON \
  -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF -DFEATURE_printsupport=ON \
  -DFEATURE_style_fusion=ON \
  -DFEATURE_style_windows=ON -DFEATURE_style_windowsvista=ON \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
  -DFEATURE_pdf=ON -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_zstd=OFF \
  -DFEATURE_androiddeployqt=OFF -DFEATURE_windeployqt=OFF -DFEATURE_macdeployqt=OFF \
  >"$work/configure.log" 2>&1 || failed configure
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 || failed build
cmake --install "$work/build" >/dev/null
rm -rf "$prefix"
mv "$stage" "$prefix"
echo "Qt for MinGW built in $(($(date +%s) - start)) s" >&2
echo "$prefix"
