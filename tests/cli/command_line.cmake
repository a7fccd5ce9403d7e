# The command line as people expect it: a wrong option gives the parser's message, the hint and
# status 2; a horse name that begins with '-' is read after '--'; the window form without a
# display says so and ends with status 1 (no abort), also when the display named cannot be
# opened.
include(${CMAKE_CURRENT_LIST_DIR}/cli_support.cmake.inc)
fresh_data_folder()
write_one_pair("-ﾏｴﾉﾒﾘ" "")

set(try "Try 'stablora --help' for more information.\n")
expect_run(2 "" "stablora: Unknown option 'bogus'.\n${try}" --bogus)
expect_run(2 "" "stablora: Unknown options: x, y.\n${try}" -xy)
expect_run(2 "" "stablora: Missing value after '--data-dir'.\n${try}" --data-dir)
expect_run(2 "" "stablora: unexpected argument: two\n${try}" one two)
expect_run(2 "" "stablora: --evaluate takes two names: STALLION MARE\n${try}" --evaluate ﾊﾅ)
expect_run(2 "" "stablora: Unknown options: ﾏ, ｴ, ﾉ, ﾒ, ﾘ.\n${try}" --evaluate -ﾏｴﾉﾒﾘ ﾊﾅ)
# Under a Japanese locale the help and the parser's messages are Japanese; LC_ALL before LANG.
set(try_ja "詳しくは 'stablora --help' を見てください。\n")
function(expect_japanese status expected_err)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LC_ALL LANG=ja_JP.UTF-8 ${STABLORA} ${ARGN}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc STREQUAL status OR NOT err STREQUAL expected_err)
    message(FATAL_ERROR "Japanese ${ARGN}: status ${rc}\n${out}${err}")
  endif()
endfunction()
expect_japanese(2 "stablora: 不明なオプションです: bogus\n${try_ja}" --bogus)
expect_japanese(2 "stablora: --data-dir の後に値がありません\n${try_ja}" --data-dir)
expect_japanese(2 "stablora: 余分な引数です: two\n${try_ja}" one two)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LC_ALL LANG=ja_JP.UTF-8 ${STABLORA} --help
                OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT help MATCHES "^使い方: stablora " OR NOT help MATCHES "オプション:"
   OR NOT help MATCHES "データフォルダ")
  message(FATAL_ERROR "Japanese --help: status ${rc}\n${help}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C LANG=ja_JP.UTF-8 ${STABLORA} --bogus
                ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT err STREQUAL "stablora: Unknown option 'bogus'.\n${try}")
  message(FATAL_ERROR "LC_ALL=C over a Japanese LANG: ${err}")
endif()

set(rated "nick no\ninbreed no\noutbreed yes\nmiracle no\n")
expect_run(0 "${rated}" "" --evaluate -- -ﾏｴﾉﾒﾘ ﾊﾅ)
expect_run(0 "${rated}" "" --data-dir . --evaluate -- -ﾏｴﾉﾒﾘ ﾊﾅ)
expect_run(0 "ﾊﾅ\n" "" --candidates --stallion=-ﾏｴﾉﾒﾘ --require outbreed)

# No display at all: the message, status 1, and nothing written. (Windows always has its
# desktop: the Windows build skips these.)
if(NOT WINDOWS)
set(no_display "stablora: ウィンドウを開く画面がありません（DISPLAY も WAYLAND_DISPLAY も設定されていません）。画面なしで使えるのは --script、--export、--evaluate、--candidates です / no display for the window")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM --unset=DISPLAY
                        --unset=WAYLAND_DISPLAY ${STABLORA} ${DATA}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc STREQUAL "1" OR NOT err STREQUAL "${no_display}\n")
  message(FATAL_ERROR "no display: status ${rc}\n${out}${err}")
endif()
# A display that is named but cannot be opened: a message with Qt's reason, status 1.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM --unset=WAYLAND_DISPLAY
                        DISPLAY=:97 ${STABLORA} ${DATA}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
string(FIND "${err}" "stablora: 画面を開けません / cannot open the display: " at)
if(NOT rc STREQUAL "1" OR NOT at GREATER -1)
  message(FATAL_ERROR "display that cannot be opened: status ${rc}\n${out}${err}")
endif()
file(GLOB written ${DATA}/*_Upd.txt)
if(written OR EXISTS $ENV{XDG_CONFIG_HOME}/stablora)
  message(FATAL_ERROR "a window that could not open wrote: ${written}")
endif()
endif()
