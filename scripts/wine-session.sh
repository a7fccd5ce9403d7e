# Shared by the scripts that run the Windows program under wine (sourced, not run):
#   wine_session_start PREFIX   makes the wine prefix PREFIX afresh (64-bit, fonts replaced) and
#                               starts wine's background services once, with their output on
#                               /dev/null, so that no later wine process leaves them holding its
#                               output pipes; exports WINEPREFIX, WINEDEBUG and WINEARCH
#   wine_session_end            ends those services and the wine server (by its process id)
# A session's end is left to the caller's trap (wine_session_end is safe to call twice).

wine_server_pid=""

wine_session_start() {
  export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all
  # No menu entries or file associations from wine in the person's own desktop.
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  wineserver --foreground --persistent >/dev/null 2>&1 &
  wine_server_pid=$!
  wine wineboot --init >/dev/null 2>&1 </dev/null
  # A Japanese Windows has "ＭＳ ゴシック"; here IPAGothic stands in for it (and for its
  # proportional twin), with the same widths of half- and full-width characters.
  local reg=$WINEPREFIX/fonts.reg
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    printf '"ＭＳ ゴシック"="IPAGothic"\r\n"ＭＳ Ｐゴシック"="IPAPGothic"\r\n'
    printf '"MS Gothic"="IPAGothic"\r\n"MS PGothic"="IPAPGothic"\r\n\r\n'
    # A program that crashes prints its backtrace and ends, instead of waiting on a dialog.
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n'
  } | iconv -f UTF-8 -t UTF-16 >"$reg"
  wine regedit /S "$(winepath -w "$reg")" >/dev/null 2>&1 </dev/null
}

wine_session_end() {
  if [ -n "$wine_server_pid" ]; then
    # The server of this prefix ends every process it serves (the services outlive a server that
    # is merely stopped), then the server itself.
    wineserver -k >/dev/null 2>&1 || true
    kill "$wine_server_pid" 2>/dev/null || true
    wait "$wine_server_pid" 2>/dev/null || true
    wine_server_pid=""
  fi
}
