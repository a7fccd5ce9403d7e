# ファイル > データフォルダを開く… in a scripted session: the session on the chosen folder follows
# and the script goes on in it, the first folder let go; the same folder does nothing; a folder without data names every
# file it lacks and the session goes on where it was.
include(${CMAKE_CURRENT_LIST_DIR}/cli_support.cmake.inc)
fresh_data_folder()

# Two data folders told apart by their one stallion.
one_pair_folder(${WORK}/red "ｱｶｲｿﾗ")
one_pair_folder(${WORK}/blue "ｱｵｲｳﾐ")
file(MAKE_DIRECTORY ${WORK}/empty)
file(WRITE ${WORK}/empty/Stablora_n.txt "")
file(WRITE ${WORK}/open.script
     "answer file \"../blue\"\n"
     "click mnu_File_Open\n"
     "items cbo_Uma_m\n"
     "answer file \"${WORK}/blue/\"\n"
     "key cbo_Uma_m Ctrl+Z\n"
     "click mnu_File_Open\n"
     "answer file \"../empty\"\n"
     "click mnu_File_Open\n"
     "click mnu_File_Open\n"
     "items cbo_Uma_m\n"
     "answer file \"../red\"\n"
     "click mnu_File_Open\n"
     "items cbo_Uma_m\n")
execute_process(COMMAND ${STABLORA} --script ${WORK}/open.script WORKING_DIRECTORY ${WORK}/red
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
windows_paths_as_linux(out)
set(dialog "filedialog title=\"データフォルダを開く\"")
string(CONCAT expected
       "window open frm_Stablora\n"
       "${dialog} -> \"../blue\"\n"
       "window close frm_Stablora\n"
       "window open frm_Stablora\n"
       "  [0] \"\"\n  [1] \"ｱｵｲｳﾐ\"\n"
       "${dialog} -> \"${WORK}/blue/\"\n"
       "${dialog} -> \"../empty\"\n"
       "msgbox title=\"起動エラー\" text=\"データファイルが見つかりません: ${WORK}/empty"
       "（Stablora_m.txt, Stablora_f.txt, Stablora_i.txt）\" icon=error buttons=ok default=ok -> ok\n"
       "${dialog} -> cancel\n"
       "  [0] \"\"\n  [1] \"ｱｵｲｳﾐ\"\n"
       # back to the first folder: the session on it had let it go
       "${dialog} -> \"../red\"\n"
       "window close frm_Stablora\n"
       "window open frm_Stablora\n"
       "  [0] \"\"\n  [1] \"ｱｶｲｿﾗ\"\n")
if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "status ${rc}\n--- stdout\n${out}--- expected\n${expected}--- stderr\n${err}")
endif()
