# One window or scripted session per data folder: while a scripted session holds the folder, a
# second one is refused at start with the message and status 1, the read-only forms still run,
# and the holder goes on undisturbed; a holder killed with SIGKILL lets the folder go; a window
# (on the offscreen platform) holds the folder and remembers it; the hold leaves nothing in the
# folder. (The sessions run side by side from folder_lock.sh.)
include(${CMAKE_CURRENT_LIST_DIR}/cli_support.cmake.inc)
fresh_data_folder()
file(REMOVE_RECURSE $ENV{XDG_CONFIG_HOME})
write_one_pair("ｱｶｲｿﾗ" "")

execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/folder_lock.sh ${STABLORA} ${WORK} ${DATA}
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "folder lock: ${err}${out}")
endif()
