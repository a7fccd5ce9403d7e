# Which data folder a scripted session opens: DIR or --data-dir when given; else the current
# folder when it holds the master files; else the folder the window opened last (the settings
# under XDG_CONFIG_HOME); never a dialog: a folder without data gives the message (the missing
# file with its folder) and status 1. The read-only forms read only the current folder or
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
function(data_set folder stallion)
  write_one_pair("${stallion}" "ｴｸﾘﾌﾟｽ系,ﾍﾛﾄﾞ系\r\n")
  file(MAKE_DIRECTORY ${folder})
  file(GLOB made ${DATA}/*.txt)
  file(COPY ${made} DESTINATION ${folder})
  file(REMOVE ${made})
endfunction()
data_set(${WORK}/red "ｱｶｲｿﾗ")
data_set(${WORK}/blue "ｱｵｲｳﾐ")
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

# The folder opened last, as the window remembers it: in its settings file, on Windows in the
# registry key the test run gives it.
function(remember_folder folder)
  if(WINDOWS)
    execute_process(COMMAND wine reg add "HKCU\\Software\\$ENV{STABLORA_REGISTRY_KEY}\\data" /v
                            lastFolder /t REG_SZ /d ${folder} /f
                    OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot write the remembered folder in the registry")
    endif()
  else()
    file(WRITE ${config}/stablora/stablora.conf "[data]\nlastFolder=${folder}\n")
  endif()
endfunction()
remember_folder(${WORK}/blue)
expect_session(remembered_folder ${WORK}/empty 0 "${opened_blue}")
expect_session(current_over_remembered ${WORK}/red 0 "${opened_red}")
expect_session(named_over_remembered ${WORK}/empty 0 "${opened_red}" ${WORK}/red)
# A remembered folder that has lost its data is passed over.
remember_folder(${WORK}/half)
no_data_box(Stablora_m.txt)
expect_session(remembered_without_data ${WORK}/empty 1 "${box}")

# The read-only forms never use the remembered folder, and read --data-dir from anywhere.
remember_folder(${WORK}/blue)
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
