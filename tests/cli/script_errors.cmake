# A script line that cannot be parsed, or that names a control the active window lacks, stops the
# session with status 2 and an error naming the line; what came before it has run.
include(${CMAKE_CURRENT_LIST_DIR}/cli_support.cmake.inc)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
convert_fixture_folder(${SOURCE_DIR}/tests/fixtures/frontend ${WORK})

function(expect_session name script expected_rc expected_out)
  file(WRITE ${WORK}/${name}.script "${script}")
  execute_process(COMMAND ${STABLORA} --script ${name}.script WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "${name}: status ${rc}, expected ${expected_rc}\n${out}\n${err}")
  endif()
  if(NOT out STREQUAL expected_out)
    message(FATAL_ERROR "${name}: output\n${out}\nexpected\n${expected_out}")
  endif()
endfunction()

expect_session(parse_error
  "# a comment\ndump psh_End\nselect cbo_Uma_m \"ｱｵｲｿﾗ\ndump psh_End\n" 2
  "window open frm_Stablora\npsh_End kind=button caption=\"閉じる\" enabled=1 visible=1\nerror: 3: text without its closing quote\n")
expect_session(unknown_verb "clack psh_End\n" 2
  "window open frm_Stablora\nerror: 1: unknown verb \"clack\"\n")
expect_session(unknown_control "\n\nclick psh_Nothing\nclick psh_End\n" 2
  "window open frm_Stablora\nerror: 3: frm_Stablora has no control psh_Nothing\n")
expect_session(wrong_index "dump txt_Uma_m[16]\n" 2
  "window open frm_Stablora\nerror: 1: frm_Stablora has no control txt_Uma_m[16]\n")
# While the search window is open, names are looked up in it: the main window is out of reach.
expect_session(main_out_of_reach "click opt_Key[4]\ndblclick txt_Uma_m[1]\nclick psh_End\n" 2
  "window open frm_Stablora\nwindow open frm_Stablora_Sel\nerror: 3: frm_Stablora_Sel has no control psh_End\n")
expect_session(understood "dump psh_End\nclick psh_End\nclack never read\n" 0
  "window open frm_Stablora\npsh_End kind=button caption=\"閉じる\" enabled=1 visible=1\nwindow close frm_Stablora\n")

# '-' reads the script from standard input.
file(WRITE ${WORK}/stdin.script "dump psh_End\n")
execute_process(COMMAND ${STABLORA} --script - WORKING_DIRECTORY ${WORK}
                INPUT_FILE ${WORK}/stdin.script OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "window open frm_Stablora\npsh_End kind=button caption=\"閉じる\" enabled=1 visible=1\n")
  message(FATAL_ERROR "stdin: status ${rc}\n${out}")
endif()

execute_process(COMMAND ${STABLORA} --script ${WORK}/no-such.script WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR err STREQUAL "")
  message(FATAL_ERROR "missing script: status ${rc}\n${out}\n${err}")
endif()

# A script that is not a plain file, or is larger than 64 MB, is refused with the reason and
# nothing is read from it: a folder, an endless device, a pipe without a writer, a huge file.
file(MAKE_DIRECTORY ${WORK}/folder.script)
execute_process(COMMAND mkfifo ${WORK}/pipe.script)
execute_process(COMMAND truncate -s 65M ${WORK}/huge.script)
foreach(script folder.script /dev/zero pipe.script huge.script)
  execute_process(COMMAND ${STABLORA} --script ${script} WORKING_DIRECTORY ${WORK} TIMEOUT 20
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "cannot read the script .*: .+")
    message(FATAL_ERROR "${script}: status ${rc}\n${out}\n${err}")
  endif()
endforeach()
file(REMOVE ${WORK}/huge.script)
