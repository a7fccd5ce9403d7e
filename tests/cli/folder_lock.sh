#!/usr/bin/env bash
# Two sessions on one data folder (run by folder_lock.cmake): STABLORA WORK DATA.
# A scripted session that holds the folder reads its script from a pipe that stays open, so it
# is in the middle of its session while the others try.
set -euo pipefail
stablora=$1 work=$2 data=$3
cd "$work"
: > empty.script  # a session that only starts and ends
busy="msgbox title=\"起動エラー\" text=\"このデータフォルダは別のウィンドウで使用中です: $data\" icon=error buttons=ok default=ok -> ok"
fail() { echo "$*" >&2; exit 1; }
inode=$(stat -c %i "$data")

# Starts a holder whose script comes from the pipe on descriptor 3; waits until it holds the
# folder, as the kernel's list of locks shows it (looking there takes no lock, so the holder
# never meets the probe).
start_holder() {
  rm -f pipe holder.out
  mkfifo pipe
  "$stablora" --script - --data-dir "$data" <pipe >holder.out 2>holder.err &
  holder=$!
  exec 3>pipe
  for _ in $(seq 600); do
    grep -Eq "FLOCK +ADVISORY +WRITE +$holder +[0-9a-f]+:[0-9a-f]+:$inode " /proc/locks &&
      return 0
    sleep 0.05
  done
  fail "the holder did not take the folder: $(cat holder.out holder.err)"
}

start_holder
# A second scripted session on the folder, named another way, is refused with the message.
set +e
out=$(timeout 60 "$stablora" --script "$work/empty.script" "$data/." </dev/null)
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "second session: status $rc, expected 1: $out"
[ "$out" = "$busy" ] || fail "second session printed: $out"
# The read-only forms are not refused.
timeout 60 "$stablora" --data-dir "$data" --evaluate ｱｶｲｿﾗ ﾊﾅ >evaluate.out ||
  fail "--evaluate was refused while the folder is held"
# The holder goes on undisturbed: its next lines run and it ends normally.
echo 'dump psh_End' >&3
echo 'click psh_End' >&3
exec 3>&-
wait "$holder" || fail "the holder ended with status $?: $(cat holder.err)"
expected=$'window open frm_Stablora\npsh_End kind=button caption="閉じる" enabled=1 visible=1\nwindow close frm_Stablora'
[ "$(cat holder.out)" = "$expected" ] || fail "the holder printed: $(cat holder.out)"

# A holder killed outright lets the folder go: the next session opens it.
start_holder
kill -KILL "$holder"
set +e
wait "$holder"
rc=$?
set -e
exec 3>&-
[ "$rc" -eq 137 ] || fail "the holder was not killed: status $rc"
out=$(timeout 60 "$stablora" --script "$work/empty.script" --data-dir "$data" </dev/null) ||
  fail "after the holder was killed: status $?: $out"
[ "$out" = "window open frm_Stablora" ] || fail "after the holder was killed: $out"
# The window holds the folder too, and remembers it as the folder opened last.
QT_QPA_PLATFORM=offscreen "$stablora" "$data" >window.out 2>window.err </dev/null &
holder=$!
settings=$XDG_CONFIG_HOME/stablora/stablora.conf
[ ! -e "$settings" ] || fail "settings left from before: $settings"
for _ in $(seq 600); do
  grep -qF "lastFolder=$data" "$settings" 2>/dev/null && break
  sleep 0.05
done
grep -qF "lastFolder=$data" "$settings" || fail "the window did not remember: $(cat window.err)"
grep -Eq "FLOCK +ADVISORY +WRITE +$holder +[0-9a-f]+:[0-9a-f]+:$inode " /proc/locks ||
  fail "the window does not hold the folder: $(cat window.err)"
set +e
out=$(cd / && timeout 60 "$stablora" --script "$work/empty.script" --data-dir "$data" </dev/null)
rc=$?
set -e
kill -KILL "$holder"
wait "$holder" 2>/dev/null || true
[ "$rc" -eq 1 ] && [ "$out" = "$busy" ] ||
  fail "a scripted session beside the window: $rc $out"

# Nothing was left behind in the folder.
left=$(cd "$data" && ls -A | grep -v '^Stablora_[mfin]\.txt$' || true)
[ -z "$left" ] || fail "left in the folder: $left"
