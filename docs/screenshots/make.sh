#!/usr/bin/env bash
# Renders the README's pictures from the scripts beside this file, on a fresh copy of the sample
# data. Run after building (build/stablora).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
top="$here/../.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for script in "$here"/*.script; do
  name="$(basename "$script" .script)"
  rm -f "$work"/*.txt
  cp "$top"/data/sample/*.txt "$work"/
  (cd "$work" && QT_QPA_PLATFORM=offscreen "$top/build/stablora" --script "$script" \
      --screenshot "$here/$name.png" >/dev/null)
done
