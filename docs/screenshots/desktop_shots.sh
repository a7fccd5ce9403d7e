#!/usr/bin/env bash
# Renders the README's pictures that only a real X server shows (a completion list open, a
# tooltip): the program runs under Xvfb on a fresh copy of the sample data, xdotool types and
# points as a person does, ImageMagick's import takes the picture. Needs the Debian packages xvfb,
# xdotool and imagemagick; run after building (build/stablora).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
top="$here/../.."
work="$(mktemp -d)"
display=:87
Xvfb "$display" -screen 0 762x592x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display XDG_CONFIG_HOME="$work/config"
sleep 1

# Starts the program on a fresh copy of the sample and waits for its main window.
start() {
  [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null || true
  rm -rf "$work/data" && mkdir -p "$work/data" && cp "$top"/data/sample/*.txt "$work/data/"
  "$top/build/stablora" "$work/data" >/dev/null 2>&1 &
  program=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --pid "$program" --name "Stablora|配合" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the window did not open" >&2; exit 1; }
  xdotool windowmove "$window" 0 0
  sleep 0.8
}

# A point of the window's client area, given in pixels of the layout (1 pixel = 15 twips),
# below the menu bar.
at() { xdotool mousemove --window "$window" "$1" $(($2 + menu)); }
menu=20
shot() { sleep "${2:-0.4}"; import -window root "$here/$1.png"; }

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
