#!/usr/bin/env bash
# The Windows deliveries, run under wine as a person runs them, against the Linux program's
# bytes: the zip unpacked into an empty folder and its stablora.exe run from there with no other
# path set, on a data folder with a Japanese name (--export with a season's plan, --evaluate
# --explain, --candidates, --rank, --plans, --help in Japanese, a scripted session and the files
# it saves); then the installer run silently, the installed
# program run, and the uninstaller run.
#   tests/windows/package_test.sh ZIP SETUP LINUX_STABLORA WORK
# Expects a wine session (scripts/wine-session.sh) in the environment.
set -euo pipefail
zip=$1 setup=$2 linux=$3 work=$4
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work/unpacked" "$work/linux" "$work/windows"
(cd "$work/unpacked" && unzip -q "$zip")
exe=$(ls "$work"/unpacked/*/stablora.exe)
# Nothing from the build: no library path, no Qt variables; the scripted session draws offscreen
# as the scenario tests do.
run_windows() {
  env -u WINEPATH -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM_PLUGIN_PATH QT_QPA_PLATFORM=offscreen \
    wine "$@"
}

# The same data folder for both programs: the sample, and a fixture of the scenario scripts.
fixture_folder() {
  local dest=$1 fixture=$2
  mkdir -p "$dest"
  for f in "$source_dir/tests/fixtures/$fixture"/*.txt; do
    iconv -f UTF-8 -t CP932 "$f" >"$dest/$(basename "$f")"
  done
}
for side in linux windows; do
  mkdir -p "$work/$side/配合データ"
  cp "$source_dir"/data/sample/Stablora_*.txt "$work/$side/配合データ/"
  # A season's plan: a pair of the sample with its crosses, a note with quotes and a comma, and
  # a mare that is not in the data.
  printf '%s\r\n' 'ﾛｯｿﾉｸﾀﾝ,ｽｽﾞﾗﾝﾙｰｼﾞｭ,"""早め"", 芝",2027/01/04' 'ﾋｽｲﾎﾞﾙﾄ,ﾉｺﾗﾅｲ,,2027/01/05' |
    iconv -f UTF-8 -t CP932 >"$work/$side/配合データ/Stablora_plan.txt"
  fixture_folder "$work/$side/登録テスト" panels
done

# Runs one form in both programs from inside the data folder; status, standard output and
# standard error must be the same bytes.
same_output() {
  local label=$1 folder=$2
  shift 2
  local rc_linux=0 rc_windows=0
  (cd "$work/linux/$folder" && "$linux" "$@" >"$work/$label.linux.out" 2>"$work/$label.linux.err") ||
    rc_linux=$?
  (cd "$work/windows/$folder" && run_windows "$exe" "$@" >"$work/$label.windows.out" \
    2>"$work/$label.windows.err") || rc_windows=$?
  [ "$rc_linux" = "$rc_windows" ] || fail "$label: status $rc_windows, on Linux $rc_linux"
  cmp -s "$work/$label.linux.out" "$work/$label.windows.out" ||
    fail "$label: standard output differs: $(diff "$work/$label.linux.out" "$work/$label.windows.out" | head -5)"
  cmp -s "$work/$label.linux.err" "$work/$label.windows.err" ||
    fail "$label: standard error differs: $(diff "$work/$label.linux.err" "$work/$label.windows.err" | head -5)"
}

same_output export 配合データ --export 書き出し
diff -r "$work/linux/配合データ/書き出し" "$work/windows/配合データ/書き出し" >/dev/null ||
  fail "export: the CSV files differ"
[ -n "$(ls "$work/windows/配合データ/書き出し" 2>/dev/null)" ] || fail "export: no CSV written"
same_output explain 配合データ --evaluate ﾋｽｲﾎﾞﾙﾄ ﾄﾞﾙﾁｪﾉｺﾏﾁ --explain
same_output candidates 配合データ --candidates --stallion ﾋｽｲﾎﾞﾙﾄ --require inbreed
same_output unknown 配合データ --evaluate ﾅｲｳﾏ ﾄﾞﾙﾁｪﾉｺﾏﾁ
same_output rank 配合データ --rank --stallion ﾛｯｿﾉｸﾀﾝ
same_output rank_mare 配合データ --rank --mare ｽｽﾞﾗﾝﾙｰｼﾞｭ --require nick --origin system
same_output plans 配合データ --plans
grep -q ｽｽﾞﾗﾝﾙｰｼﾞｭ "$work/plans.windows.out" || fail "plans: the planned pair not listed"

# The command line in Japanese: under a Japanese LANG as on Linux, and with neither LANG nor
# LC_ALL set when the display language is Japanese (wine takes it from LC_MESSAGES, in a
# Japanese locale made here). Qt's Windows help has "-?" beside -h, the one line that differs.
mkdir -p "$work/locale"
localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" >/dev/null 2>&1 ||
  fail "no Japanese locale could be made for wine"
export LOCPATH=$work/locale
LANG=ja_JP.UTF-8 same_output parser_ja . --evaluate
# The help of one program (linux or windows) with only the locale variables given set.
help_of() {
  local label=$1 which=$2
  shift 2
  (
    cd "$work/windows"
    unset LANG LC_ALL LC_MESSAGES
    for setting in "$@"; do export "${setting?}"; done
    if [ "$which" = linux ]; then "$linux" --help; else run_windows "$exe" --help; fi
  ) >"$work/$label.out" 2>&1 || fail "$label: --help failed"
  grep -v -- '--help' "$work/$label.out" >"$work/$label.text"
}
help_of help_linux_ja linux LANG=ja_JP.UTF-8
help_of help_linux_en linux LANG=C.UTF-8
help_of help_lang_ja windows LANG=ja_JP.UTF-8
help_of help_display_ja windows LC_MESSAGES=ja_JP.UTF-8
help_of help_display_en windows LC_MESSAGES=C.UTF-8
help_of help_lang_over_display windows LANG=C.UTF-8 LC_MESSAGES=ja_JP.UTF-8
grep -q '^使い方:' "$work/help_linux_ja.text" || fail "help: the Linux help is not in Japanese"
for label in help_lang_ja help_display_ja; do
  cmp -s "$work/help_linux_ja.text" "$work/$label.text" ||
    fail "$label: not the Japanese help: $(diff "$work/help_linux_ja.text" "$work/$label.text" | head -3)"
done
for label in help_display_en help_lang_over_display; do
  cmp -s "$work/help_linux_en.text" "$work/$label.text" ||
    fail "$label: not the English help: $(diff "$work/help_linux_en.text" "$work/$label.text" | head -3)"
done
unset LOCPATH
same_output script 登録テスト --script "$source_dir/tests/scripts/commits_register.script"
diff -r "$work/linux/登録テスト" "$work/windows/登録テスト" >/dev/null ||
  fail "script: the saved files differ: $(diff -rq "$work/linux/登録テスト" "$work/windows/登録テスト")"

# The program carries its icon: the images of the icon file the build drew are in its resources.
icon=$(dirname "$zip")/build/generated/stablora.ico
python3 -c 'import struct, sys
icon = open(sys.argv[1], "rb").read()
program = open(sys.argv[2], "rb").read()
count = struct.unpack("<H", icon[4:6])[0]
images = [struct.unpack("<II", icon[14 + 16 * i:22 + 16 * i]) for i in range(count)]
sys.exit(0 if count and all(icon[at:at + size] in program for size, at in images) else 1)' \
  "$icon" "$exe" ||
  fail "the program does not carry its icon"

# The installer, silently, into Program Files; the installed program runs; the uninstaller
# takes back what was installed.
run_windows "$setup" /S
installed=$(winepath -u 'C:\Program Files\stablora')
[ -f "$installed/stablora.exe" ] || fail "setup /S: no stablora.exe in Program Files"
mkdir -p "$work/installed"
cp "$work/linux/配合データ"/Stablora_*.txt "$work/installed/"
(cd "$work/installed" && run_windows "$installed/stablora.exe" --export out >/dev/null 2>&1) ||
  fail "the installed program: --export failed"
diff -r "$work/linux/配合データ/書き出し" "$work/installed/out" >/dev/null ||
  fail "the installed program: its CSV files differ"
run_windows "$installed/uninstall.exe" /S
# The uninstaller copies itself away and returns at once: wait for it to finish.
for _ in $(seq 50); do
  [ -e "$installed" ] || break
  sleep 0.2
done
[ ! -e "$installed" ] || fail "uninstall /S: $(find "$installed" | head -3) left behind"

if [ "$failures" -gt 0 ]; then
  echo "$failures package checks failed" >&2
  exit 1
fi
echo "package checks passed"
