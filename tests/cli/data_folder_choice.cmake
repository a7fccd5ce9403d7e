# Which data folder a scripted session opens: DIR or --data-dir when given; else the current
# folder; never the folder the window opened last (the settings under XDG_CONFIG_HOME), and never
# a dialog: a folder without data gives the message (the missing file with its folder) and status
# 1. A script reads and writes no settings. The read-only forms read only the current folder or
# --data-dir.
include(${CMAKE_CURRENT_LIST_DIR}/cli_support.cmake.inc)
fresh_data_folder()
if("$ENV{XDG_CONFIG_HOME}" STREQUAL "")
  message(FATAL_ERROR "the test needs XDG_CONFIG_HOME (set by tests/CMakeLists.txt)")
endif()
set(config $ENV{XDG_CONFIG_HOME})
file(REMOVE_RECURSE ${config})
if(WINDOWS)
  execute_process(COMMAND wine reg delete "HKCU\\Software\\$ENV{STABLORA_REGISTRY_KEY}" /f
                  OUTPUT_QUIET ERROR_QUIET)
endif()

# Two data folders told apart by their one stallion.
one_pair_folder(${WORK}/red "ｱｶｲｿﾗ")
one_pair_folder(${WORK}/blue "ｱｵｲｳﾐ")
file(MAKE_DIRECTORY ${WORK}/empty)
file(WRITE ${WORK}/list.script "items cbo_Uma_m\n")

set(opened_red "window open frm_Stablora\n  [0] \"\"\n  [1] \"ｱｶｲｿﾗ\"\n")
set(opened_blue "window open frm_Stablora\n  [0] \"\"\n  [1] \"ｱｵｲｳﾐ\"\n")
function(no_data_box file)
  set(box "msgbox title=\"起動エラー\" text=\"データファイルを読み込めません: ${file}\" icon=error buttons=ok default=ok -> ok\n")
  set(box "${box}" PARENT_SCOPE)
endfunction()

# Runs a scripted session in `cwd` and compares its status and standard output.
function(expect_session name cwd status expected)
  execute_process(COMMAND ${STABLORA} --script ${WORK}/list.script ${ARGN} WORKING_DIRECTORY ${cwd}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  windows_paths_as_linux(out)
  if(NOT rc STREQUAL status OR NOT out STREQUAL expected)
    message(FATAL_ERROR "${name}: status ${rc} (expected ${status})\n--- stdout\n${out}"
                        "--- expected\n${expected}--- stderr\n${err}")
  endif()
endfunction()

expect_session(current_folder ${WORK}/red 0 "${opened_red}")
expect_session(dir_argument ${WORK}/empty 0 "${opened_blue}" ${WORK}/blue)
expect_session(relative_dir ${WORK} 0 "${opened_blue}" blue)
expect_session(data_dir_option ${WORK}/empty 0 "${opened_red}" --data-dir ${WORK}/red)
# A data file named, as a file manager's "open with" passes it, stands for its folder.
expect_session(data_file_named ${WORK}/empty 0 "${opened_blue}" ${WORK}/blue/Stablora_f.txt)
# A folder named on the command line wins over the current one.
expect_session(named_over_current ${WORK}/red 0 "${opened_blue}" --data-dir ../blue)

# Nothing remembered: a folder without data says which file it lacks, with its folder.
no_data_box(Stablora_m.txt)
expect_session(nothing_remembered ${WORK}/empty 1 "${box}")
no_data_box(${WORK}/empty/Stablora_m.txt)
expect_session(named_without_data ${WORK}/red 1 "${box}" ${WORK}/empty)
file(COPY ${WORK}/red/Stablora_m.txt ${WORK}/red/Stablora_f.txt DESTINATION ${WORK}/half)
no_data_box(half/Stablora_i.txt)
expect_session(half_a_data_set ${WORK} 1 "${box}" --data-dir half)

# The settings of the window: in the settings file, on Windows in the registry key the test run
# gives it.
set(key "HKCU\\Software\\$ENV{STABLORA_REGISTRY_KEY}")
function(write_settings last recent)
  if(WINDOWS)
    execute_process(COMMAND wine reg delete "${key}" /f OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND wine reg add "${key}\\data" /v lastFolder /t REG_SZ /d ${last} /f
                    OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE rc)
    if(rc EQUAL 0 AND NOT recent STREQUAL "")
      execute_process(COMMAND wine reg add "${key}\\data" /v recentFolders /t REG_MULTI_SZ
                              /d ${recent} /f OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE rc)
    endif()
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot write the settings in the registry")
    endif()
  elseif(recent STREQUAL "")
    file(WRITE ${config}/stablora/stablora.conf "[data]\nlastFolder=${last}\n")
  else()
    file(WRITE ${config}/stablora/stablora.conf "[data]\nlastFolder=${last}\nrecentFolders=${recent}\n")
  endif()
endfunction()
# The settings as they stand, in a form to compare.
function(read_settings var)
  if(WINDOWS)
    execute_process(COMMAND wine reg query "${key}" /s OUTPUT_VARIABLE text ERROR_QUIET
                    RESULT_VARIABLE rc)
    if(rc EQUAL 0)
      string(REGEX REPLACE "[\r\n\t ]+" " " text "${text}")
    else()
      set(text "")  # no key: no settings
    endif()
  elseif(EXISTS ${config})
    file(GLOB_RECURSE files RELATIVE ${config} ${config}/*)
    set(text "settings: ${files}")
    if(EXISTS ${config}/stablora/stablora.conf)
      file(READ ${config}/stablora/stablora.conf conf)
      string(APPEND text ": ${conf}")
    endif()
  else()
    set(text "")
  endif()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# None of those sessions wrote the settings.
read_settings(written)
if(NOT written STREQUAL "")
  message(FATAL_ERROR "a scripted session wrote settings: ${written}")
endif()

# The folder opened last, as the window remembers it, is not a script's: a script runs where it is
# or in the folder named, the same on every machine.
write_settings(${WORK}/blue ${WORK}/blue)
no_data_box(Stablora_m.txt)
expect_session(remembered_not_used ${WORK}/empty 1 "${box}")
expect_session(current_over_remembered ${WORK}/red 0 "${opened_red}")
expect_session(named_over_remembered ${WORK}/empty 0 "${opened_red}" ${WORK}/red)
# A remembered folder that has lost its data is not used either.
write_settings(${WORK}/half "")
no_data_box(Stablora_m.txt)
expect_session(remembered_without_data ${WORK}/empty 1 "${box}")
# A session that opens another folder through ファイル leaves the settings as they were: neither
# the last folder nor the recent folders take it.
write_settings(${WORK}/red ${WORK}/red)
read_settings(settings)
file(WRITE ${WORK}/open.script "answer file \"../blue\"\nclick mnu_File_Open\nitems cbo_Uma_m\n")
execute_process(COMMAND ${STABLORA} --script ${WORK}/open.script WORKING_DIRECTORY ${WORK}/red
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc STREQUAL 0 OR NOT out MATCHES "ｱｵｲｳﾐ")
  message(FATAL_ERROR "open_other_folder: status ${rc}\n--- stdout\n${out}--- stderr\n${err}")
endif()
read_settings(kept)
if(NOT kept STREQUAL settings)
  message(FATAL_ERROR "a scripted session changed the settings:\n${kept}\nwere: ${settings}")
endif()

# The read-only forms never use the remembered folder, and read --data-dir from anywhere.
write_settings(${WORK}/blue "")
set(DATA ${WORK}/empty)
expect_run(1 "" "データファイルを読み込めません: Stablora_m.txt\n" --evaluate ｱｵｲｳﾐ ﾊﾅ)
expect_run(0 "nick no\ninbreed no\noutbreed yes\nmiracle no\n" ""
           --data-dir ${WORK}/blue --evaluate ｱｵｲｳﾐ ﾊﾅ)
expect_run(1 "" "データファイルを読み込めません: ${WORK}/half/Stablora_i.txt\n"
           --data-dir ${WORK}/half --candidates --stallion ｱｶｲｿﾗ --require outbreed)
expect_run(0 "ﾊﾅ\n" "" --data-dir ${WORK}/red --candidates --stallion ｱｶｲｿﾗ --require outbreed)

# The folder is named once.
expect_run(2 "" "stablora: give the data folder once: DIR or --data-dir DIR\nTry 'stablora --help' for more information.\n"
           --script ${WORK}/list.script --data-dir ${WORK}/red ${WORK}/blue)
# Neither session wrote anything in the folder it ran in, nor in the folders it read.
file(GLOB left ${WORK}/empty/*)
if(left)
  message(FATAL_ERROR "files were written in the current folder: ${left}")
endif()
