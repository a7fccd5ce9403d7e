# A failed start-up prints its message box, ends with status 1 and writes nothing; with
# --screenshot the session draws the real windows and saves the active one as a PNG.
include(${CMAKE_CURRENT_LIST_DIR}/cli_support.cmake.inc)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/empty)
file(WRITE ${WORK}/empty/session.script "answer ok\ndump psh_End\n")
execute_process(COMMAND ${STABLORA} --script session.script WORKING_DIRECTORY ${WORK}/empty
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
set(expected "msgbox title=\"起動エラー\" text=\"データファイルを読み込めません: Stablora_m.txt\" icon=error buttons=ok default=ok -> ok\n")
if(NOT rc EQUAL 1 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "failed start-up: status ${rc}\n${out}\n${err}")
endif()
file(GLOB left ${WORK}/empty/*)
if(NOT left STREQUAL "${WORK}/empty/session.script")
  message(FATAL_ERROR "a failed start-up wrote files: ${left}")
endif()

file(MAKE_DIRECTORY ${WORK}/data)
convert_fixture_folder(${SOURCE_DIR}/tests/fixtures/frontend ${WORK}/data)

# A folder that holds data but whose overlay cannot be read: the tables are read while the
# session starts (with a picture, while the windows' toolkit starts), and the failure reaches
# the person as the same box, before any window, with status 1 and nothing written.
file(MAKE_DIRECTORY ${WORK}/spoilt)
convert_fixture_folder(${SOURCE_DIR}/tests/fixtures/frontend ${WORK}/spoilt)
file(MAKE_DIRECTORY ${WORK}/spoilt/Stablora_f_Upd.txt)
file(WRITE ${WORK}/spoilt/session.script "answer ok\ndump psh_End\n")
file(GLOB before ${WORK}/spoilt/*)
set(expected "msgbox title=\"起動エラー\" text=\"データファイルを読み込めません: Stablora_f_Upd.txt\" icon=error buttons=ok default=ok -> ok\n")
foreach(picture "" "--screenshot;${WORK}/spoilt.png")
  execute_process(COMMAND ${STABLORA} --script session.script ${picture}
                  WORKING_DIRECTORY ${WORK}/spoilt OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE rc)
  file(GLOB after ${WORK}/spoilt/*)
  if(NOT rc EQUAL 1 OR NOT out STREQUAL expected OR NOT after STREQUAL before
     OR EXISTS ${WORK}/spoilt.png)
    message(FATAL_ERROR "failed reading (${picture}): status ${rc}\n${out}\n${err}\n${after}")
  endif()
endforeach()
file(WRITE ${WORK}/data/session.script
     "click opt_Key[4]\ndblclick txt_Uma_m[1]\nselect cbo_Uma_m[0] \"ﾊﾔﾃ\"\n")
execute_process(COMMAND ${STABLORA} --script session.script --screenshot ${WORK}/sel.png
                WORKING_DIRECTORY ${WORK}/data OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc)
set(expected "window open frm_Stablora\nwindow open frm_Stablora_Sel\nwindow close frm_Stablora_Sel\n")
if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "screenshot session: status ${rc}\n${out}\n${err}")
endif()
# The picture is of the search window (the active one at the end): 10140 x 7530 twips.
file(READ ${WORK}/sel.png header LIMIT 24 HEX)
string(SUBSTRING "${header}" 0 16 signature)
string(SUBSTRING "${header}" 32 16 size)
if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT size STREQUAL "000002a4000001f6")
  message(FATAL_ERROR "not the search window as PNG: ${header}")
endif()

file(WRITE ${WORK}/data/bad.script "dump psh_End\n")
execute_process(COMMAND ${STABLORA} --script bad.script --screenshot ${WORK}/nowhere/x.png
                WORKING_DIRECTORY ${WORK}/data OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR err STREQUAL "")
  message(FATAL_ERROR "unwritable picture: status ${rc}\n${out}\n${err}")
endif()

# A picture is never written over a data file of the session's folder, nor over an existing
# file that is not a PNG: refused before the session starts, with status 2, every file kept.
file(WRITE ${WORK}/data/quiet.script "dump psh_End\n")
file(WRITE ${WORK}/notes.txt "the person's notes\n")
set(refused Stablora_m_Upd.txt Stablora_m.txt VarqeAdd_i_Upd.txt Stablora_plan.txt
    ./Stablora_f_Upd.txt ${WORK}/data/Stablora_i_Upd.txt ${WORK}/notes.txt)
if(NOT WINDOWS)
  # A link to a data file not made yet (wine shows the Windows program no Linux link).
  file(CREATE_LINK ${WORK}/data/Stablora_m_Upd.txt ${WORK}/overlay-link.png SYMBOLIC)
  list(APPEND refused ${WORK}/overlay-link.png)
endif()
file(GLOB before ${WORK}/data/*)
foreach(target ${refused})
  if(EXISTS ${WORK}/data/${target})
    file(SHA256 ${WORK}/data/${target} hash_before)
  endif()
  execute_process(COMMAND ${STABLORA} --script quiet.script --screenshot ${target}
                  WORKING_DIRECTORY ${WORK}/data OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE rc)
  file(GLOB after ${WORK}/data/*)
  if(NOT rc EQUAL 2 OR NOT err STREQUAL "この名前には画像を書きません: ${target}\n" OR NOT out STREQUAL ""
     OR NOT after STREQUAL before)
    message(FATAL_ERROR "picture over ${target}: status ${rc}\n${out}\n${err}")
  endif()
endforeach()
file(READ ${WORK}/notes.txt notes)
if(NOT notes STREQUAL "the person's notes\n")
  message(FATAL_ERROR "the notes were written over")
endif()
# A PNG already there is replaced as before.
execute_process(COMMAND ${STABLORA} --script quiet.script --screenshot ${WORK}/sel.png
                WORKING_DIRECTORY ${WORK}/data OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "picture over a PNG: status ${rc}\n${out}\n${err}")
endif()
