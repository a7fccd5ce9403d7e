# The program links no part of Qt's widgets: not itself, not through any library it loads. The
# command-line forms run without the sessions module; the window and the scripted forms without
# it, with a file that is no module, or with a module of another version end with the reason and
# status 1, having run nothing of it.
include(${CMAKE_CURRENT_LIST_DIR}/cli_support.cmake.inc)
fresh_data_folder()

execute_process(COMMAND readelf -d ${STABLORA} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
execute_process(COMMAND ldd ${STABLORA} OUTPUT_VARIABLE loaded RESULT_VARIABLE ldd_rc)
if(NOT rc EQUAL 0 OR NOT ldd_rc EQUAL 0 OR NOT dynamic MATCHES "libQt6Core"
   OR dynamic MATCHES "libQt6(Gui|Widgets)" OR loaded MATCHES "libQt6(Gui|Widgets)")
  message(FATAL_ERROR "the program's libraries (readelf -d, ldd):\n${dynamic}\n${loaded}")
endif()
execute_process(COMMAND readelf -d ${MODULE} OUTPUT_VARIABLE dynamic)
if(NOT dynamic MATCHES "libQt6Widgets")
  message(FATAL_ERROR "the sessions module does not link Qt's widgets:\n${dynamic}")
endif()

# A copy of the program alone in a folder: the command-line forms need nothing more.
write_one_pair("ｵｳ" "")
set(bare ${WORK}/bare)
file(COPY ${STABLORA} DESTINATION ${bare})
get_filename_component(program_name ${STABLORA} NAME)
set(STABLORA ${bare}/${program_name})
expect_run(0 "stablora ${VERSION}\n" "" --version)
expect_run(0 "nick no\ninbreed no\noutbreed yes\nmiracle no\n" "" --evaluate ｵｳ ﾊﾅ)

file(WRITE ${DATA}/session.script "dump psh_End\n")
set(cannot_load "stablora: 部品を読み込めません / cannot load the sessions module")
# Each case: what lies where the module is looked for, and what the message must say of it.
foreach(case "none:sessions.so: cannot open shared object file"
             "text:sessions.so: (invalid ELF header|file too short)"
             "stale:is not the module of stablora ${VERSION} \\(stablora 0.9.0 ")
  string(REGEX MATCH "^([a-z]+):(.*)$" matched "${case}")
  set(kind ${CMAKE_MATCH_1})
  set(reason "${CMAKE_MATCH_2}")
  file(REMOVE ${bare}/sessions.so)
  if(kind STREQUAL "text")
    file(WRITE ${bare}/sessions.so "not a module\n")
  elseif(kind STREQUAL "stale")
    file(COPY_FILE ${STALE_MODULE} ${bare}/sessions.so)
  endif()
  foreach(form "--script;session.script" "")
    execute_process(COMMAND ${STABLORA} ${form} WORKING_DIRECTORY ${DATA}
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc EQUAL 1 OR NOT out STREQUAL "" OR NOT err MATCHES "^${cannot_load}: "
       OR NOT err MATCHES "${reason}")
      message(FATAL_ERROR "${kind} module, stablora ${form}: status ${rc}\n${out}${err}")
    endif()
  endforeach()
endforeach()
