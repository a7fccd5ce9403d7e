#!/usr/bin/env bash
# Renders the README's picture of the Windows program: the zip's stablora.exe under wine, drawn
# by Qt's Windows platform on an X server of its own (Xvfb on display :93, with openbox), on a
# fresh copy of the sample data, by the same script as mode3_cross.png. Run after
# scripts/build-windows.sh; needs Debian's xvfb and openbox.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
top="$here/../.."
source "$top/scripts/wine-session.sh"
version=$(sed -n 's/^project(stablora VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
zip="$top/build-windows/stablora-$version-win64.zip"
work="$(mktemp -d)"
pids=()
finish() {
  wine_session_end
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap finish EXIT
Xvfb :93 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=:93
for _ in $(seq 50); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
openbox >/dev/null 2>&1 &
pids+=($!)
wine_session_start "$work/prefix"
(cd "$work" && unzip -q "$zip")
mkdir -p "$work/data"
cp "$top"/data/sample/*.txt "$work/data/"
(cd "$work/data" && env -u QT_QPA_PLATFORM wine "$work/stablora-$version-win64/stablora.exe" \
  --script "$here/mode3_cross.script" --screenshot "$here/windows_mode3_cross.png" >/dev/null)
