# `stablora --export DIR` failures: a missing master file gives one line on standard error,
# status 1 and no DIR; a DIR that cannot be made gives one line and status 1.
set(DATA ${WORK}/data)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${DATA})
foreach(name Stablora_m.txt Stablora_i.txt Stablora_n.txt)
  file(WRITE ${DATA}/${name} "")
endforeach()

execute_process(COMMAND ${STABLORA} --export out WORKING_DIRECTORY ${DATA}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "missing master: status ${rc}, expected 1")
endif()
if(NOT err STREQUAL "データファイルを読み込めません: Stablora_f.txt\n")
  message(FATAL_ERROR "missing master: standard error was [${err}]")
endif()
if(EXISTS ${DATA}/out)
  message(FATAL_ERROR "missing master: the export folder was made")
endif()

file(WRITE ${DATA}/Stablora_f.txt "")
file(WRITE ${DATA}/taken "a file where the folder should go")
execute_process(COMMAND ${STABLORA} --export taken WORKING_DIRECTORY ${DATA}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "unwritable folder: status ${rc}, expected 1")
endif()
if(NOT err STREQUAL "保存できませんでした: taken\n")
  message(FATAL_ERROR "unwritable folder: standard error was [${err}]")
endif()

execute_process(COMMAND ${STABLORA} --export WORKING_DIRECTORY ${DATA}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "--export without DIR: status ${rc}, expected 2")
endif()
