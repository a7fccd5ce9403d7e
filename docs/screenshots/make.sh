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
# The picture of a pairing as 配合を画像で保存 writes it (a scripted session needs no display).
rm -f "$work"/*.txt "$work"/pair.png
cp "$top"/data/sample/*.txt "$work"/
(cd "$work" && "$top/build/stablora" --script - >/dev/null <<'SCRIPT'
select cbo_Uma_m "ﾛｯｿﾉｸﾀﾝ"
select cbo_Uma_f "ｽｽﾞﾗﾝﾙｰｼﾞｭ"
answer file "pair.png"
click mnu_Plan_Image
SCRIPT
)
cp "$work/pair.png" "$here/pair_sheet.png"
