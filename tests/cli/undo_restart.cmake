# 元に戻す and やり直し seen from outside: a scripted session deletes a horse and takes it back, and
# the tables a restart exports are those from before; a session that redoes it exports the tables
# without the horse. The edit menu's items are disabled in a new session and refuse a click.
include(${CMAKE_CURRENT_LIST_DIR}/cli_support.cmake.inc)
fresh_data_folder()
convert_fixture_folder(${SOURCE_DIR}/tests/fixtures/panels ${DATA})

# Runs a scripted session in the data folder; its output goes into `var`.
function(run_session var text)
  file(WRITE ${WORK}/session.script "${text}")
  execute_process(COMMAND ${STABLORA} --script ${WORK}/session.script WORKING_DIRECTORY ${DATA}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "session ended with status ${rc}\n${err}\n${out}")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# Exports the tables a start on the data folder loads into WORK/NAME.
function(export_tables name)
  execute_process(COMMAND ${STABLORA} --export ${WORK}/${name} WORKING_DIRECTORY ${DATA}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "--export ${name}: status ${rc}")
  endif()
endfunction()

function(expect_same_export a b)
  foreach(file stallions.csv mares.csv sources.csv nicks.csv lines.csv)
    file(READ ${WORK}/${a}/${file} left HEX)
    file(READ ${WORK}/${b}/${file} right HEX)
    if(NOT left STREQUAL right)
      message(FATAL_ERROR "${file} differs between ${a} and ${b}")
    endif()
  endforeach()
endfunction()

set(change "click opt_Key[0]\nselect cbo_Uma_m \"+ﾀｹﾉｵｰ\"\nclick psh_Del\n")
set(menu "dump mnu_Edit_Undo mnu_Edit_Redo\n")

export_tables(before)
run_session(out "${menu}${change}${menu}click mnu_Edit_Undo\n${menu}")
string(REGEX REPLACE "caption=\"[^\"]*\" " "" clean "${out}")
string(REGEX MATCHALL "mnu_Edit_[A-Za-z]+ kind=menu [^\n]*enabled=[01]" states "${clean}")
string(JOIN "|" states ${states})
set(expected "mnu_Edit_Undo kind=menu value=0 enabled=0|mnu_Edit_Redo kind=menu value=0 enabled=0|"
             "mnu_Edit_Undo kind=menu value=0 enabled=1|mnu_Edit_Redo kind=menu value=0 enabled=0|"
             "mnu_Edit_Undo kind=menu value=0 enabled=0|mnu_Edit_Redo kind=menu value=0 enabled=1")
string(JOIN "" expected ${expected})
if(NOT states STREQUAL expected)
  message(FATAL_ERROR "menu states:\n${states}\nexpected:\n${expected}\n--- output\n${out}")
endif()
export_tables(undone)
expect_same_export(before undone)

# A new session has nothing to take back: the items are disabled and a click is refused.
run_session(out "${menu}click mnu_Edit_Undo\n")
if(NOT out MATCHES "mnu_Edit_Undo kind=menu [^\n]*enabled=0"
   OR NOT out MATCHES "refused: 2 click mnu_Edit_Undo: disabled")
  message(FATAL_ERROR "restarted session:\n${out}")
endif()

# The change by hand and the change taken back and redone leave the same tables.
run_session(out "${change}click mnu_Edit_Undo\nclick mnu_Edit_Redo\n")
export_tables(redone)
run_session(out "click mnu_Edit_Undo\n")  # nothing to take back in this session
export_tables(redone_restart)
expect_same_export(redone redone_restart)
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
convert_fixture_folder(${SOURCE_DIR}/tests/fixtures/panels ${DATA})
run_session(out "${change}")
export_tables(by_hand)
expect_same_export(redone by_hand)
file(READ ${WORK}/before/stallions.csv left HEX)
file(READ ${WORK}/by_hand/stallions.csv right HEX)
if(left STREQUAL right)
  message(FATAL_ERROR "deleting +ﾀｹﾉｵｰ did not change the exported stallions")
endif()
