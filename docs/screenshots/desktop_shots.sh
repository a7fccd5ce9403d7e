#!/usr/bin/env bash
# Renders the README's pictures that only a real X server shows (a completion list or a menu
# open, a tooltip, the focus frame, the first minute's choice, the window at a scale of 1.5): the
# program runs under Xvfb on a fresh copy of the sample data, xdotool types and points as a person
# does, ImageMagick's import takes the picture. The scaled window is shown by the openbox window
# manager on a 1366x768 screen, as a laptop shows it. Needs the Debian packages xvfb, xdotool,
# imagemagick and openbox; run after building (build/stablora). SHOTS_DISPLAY names the X display
# to use (default :87).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
top="$here/../.."
work="$(mktemp -d)"
display=${SHOTS_DISPLAY:-:87}
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
program=""
wm=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share"
sleep 1

# Starts the program (its arguments: those of the program) and waits for a window of its own.
launch() {
  [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null || true
  "$top/build/stablora" "$@" >/dev/null 2>&1 &
  program=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --pid "$program" --onlyvisible --name "." 2>/dev/null | head -n 1) ||
      true
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the window did not open" >&2; exit 1; }
  sleep 0.8
}

# Starts the program on a fresh copy of the sample, its main window at the screen's corner.
start() {
  rm -rf "$work/data" && mkdir -p "$work/data" && cp "$top"/data/sample/*.txt "$work/data/"
  launch "$work/data"
  xdotool windowmove "$window" 0 0
  sleep 0.4
}

# A point of the window's client area, given in pixels of the layout (1 pixel = 15 twips),
# below the menu bar.
at() { xdotool mousemove --window "$window" "$1" $(($2 + menu)); }
menu=20
# The picture of the main window's place (WIDTHxHEIGHT, default the window at 1x), after a pause.
shot() {
  sleep "${2:-0.4}"
  import -window root -crop "${3:-762x614+0+0}" +repage "$here/$1.png"
}

# The stallion list completes what is typed in full-width katakana.
start
at 80 202 && xdotool click 1
xdotool type --delay 80 "ロッソ"
shot completion

# A cross explained: the pair of the first picture, the pointer resting on the cross's line.
xdotool type --delay 80 "ノク"
xdotool key Return
at 80 362 && xdotool click 1
xdotool type --delay 80 "ｽｽﾞﾗﾝﾙ"
xdotool key Return
sleep 0.5
at 640 150 && sleep 0.3
at 640 212
shot explain_tooltip 1.5

# An abbreviated caption explained.
at 285 383
shot tooltip 1.5

# A foal registered: the status line says so, and the focus frame stands in the name box, ready
# for the next foal.
at 99 98 && xdotool click 1
xdotool type --delay 60 "ﾊﾔﾃﾎﾞｼ"
xdotool key Tab
xdotool type --delay 60 "300"
at 52 542 && xdotool click 1
shot status_line 0.8

# The ファイル menu, with its keys.
xdotool key alt+i
shot menu_file 0.6
xdotool key Escape

# The focus frame on a check box reached with Tab.
at 194 118 && xdotool click 1 && xdotool click 1
shot focus_frame 0.5

# The first minute: no data anywhere, the choice of a folder or the sample.
mkdir -p "$work/empty"
rm -rf "$work/config"
cd "$work/empty"
launch
cd "$here"
sleep 0.5
import -window "$window" "$here/first_minute.png"

# The window at a scale of 1.5 on a 1366x768 screen, framed by a window manager: it scrolls.
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  rm -rf "$work/config" "$work/data" && mkdir -p "$work/data" && cp "$top"/data/sample/*.txt "$work/data/"
  QT_SCALE_FACTOR=1.5 launch "$work/data"
  sleep 0.5
  import -window root "$here/scaled_1366x768.png"
fi
