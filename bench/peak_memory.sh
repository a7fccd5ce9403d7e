#!/bin/sh
# Peak memory (maximum resident set) of a window session at 1024 and 9999 rows: stablora --script
# with --screenshot, so that the session runs on the real windows of the desktop front end (Qt's
# offscreen platform), on a set made by generate_sample. Beside it, in the same run, its baselines:
# the same program printing its version (the program and its libraries, no data), the scripted
# session without windows, and the size of the data files.
# usage: bench/peak_memory.sh BUILD_DIR
set -eu
build=$(cd "${1:?usage: peak_memory.sh BUILD_DIR}" && pwd)
program=$build/stablora
generate=$build/generate_sample
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# Maximum resident set of a command, in KiB, by getrusage of the child as GNU time reports it.
peak() {
  /usr/bin/time -f %M -o "$work/rss" "$@" > "$work/out" 2>&1 || { echo "failed: $*" >&2; cat "$work/out" >&2; }
  tail -n 1 "$work/rss"
}

mib() {
  awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'
}

printf '%-34s %6s %10s %10s %8s\n' "peak memory" rows MiB baseline ratio
for rows in 1024 9999; do
  data=$work/data$rows
  if [ "$rows" = 1024 ]; then
    "$generate" "$data" --full
  else
    "$generate" "$data" --rows 9999 --stallions 9998 --sources 9800
  fi
  # A session that chooses a pair, ticks, sorts, switches and opens the search window once.
  stallion=$(head -n 1 "$data/Stablora_m.txt" | iconv -f CP932 -t UTF-8 | cut -d, -f1 | tr -d '"')
  mare=$(head -n 1 "$data/Stablora_f.txt" | iconv -f CP932 -t UTF-8 | cut -d, -f1 | tr -d '"')
  cat > "$work/session.script" <<SCRIPT
select cbo_Uma_m "$stallion"
select cbo_Uma_f "$mare"
click chk_Inb_f
click mnu_Sort_m_chk1[1]
click opt_Key[4]
dblclick txt_Uma_m[1]
click psh_Can
SCRIPT
  version=$(cd "$data" && peak "$program" --version)
  window=$(cd "$data" && peak "$program" --script "$work/session.script" --screenshot "$work/shot.png")
  scripted=$(cd "$data" && peak "$program" --script "$work/session.script")
  files=$(cat "$data"/Stablora_*.txt | wc -c)
  printf '%-34s %6s %10s %10s %8s\n' "window session (--screenshot)" "$rows" "$(mib "$window")" \
    "$(mib "$version")" "$(awk -v a="$window" -v b="$version" 'BEGIN { printf "%.2fx", a / b }')"
  printf '%-34s %6s %10s %10s %8s\n' "scripted session, no windows" "$rows" "$(mib "$scripted")" \
    "$(mib "$version")" "$(awk -v a="$scripted" -v b="$version" 'BEGIN { printf "%.2fx", a / b }')"
  printf '%-34s %6s %10s\n' "stablora --version (baseline)" "$rows" "$(mib "$version")"
  printf '%-34s %6s %10s\n' "data files on disk" "$rows" "$(awk -v b="$files" 'BEGIN { printf "%.1f", b / 1048576 }')"
done
