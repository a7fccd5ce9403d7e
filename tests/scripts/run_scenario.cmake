# Runs one scenario script in a fresh working folder and compares its standard output with the
# expected text checked in beside it.
#   NAME.script     the session; its first line names its fixture: "# fixture: FOLDER"
#   NAME.script2    optional: a second session run afterwards in the same folder
#   NAME.expected   the standard output of both sessions, the second after a line "--- session 2"
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
string(REGEX REPLACE "^# *fixture: *" "" fixture "${first_line}")
set(fixture_dir ${dir}/../fixtures/${fixture})
if(NOT IS_DIRECTORY ${fixture_dir})
  message(FATAL_ERROR "fixture folder not found: ${fixture_dir}")
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# Fixtures are kept in UTF-8 so that a reader sees the Japanese; the program reads CP932.
file(GLOB fixture_files ${fixture_dir}/*.txt)
foreach(f ${fixture_files})
  get_filename_component(base ${f} NAME)
  execute_process(COMMAND iconv -f UTF-8 -t CP932 ${f} OUTPUT_FILE ${WORK}/${base}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot convert ${f} to CP932")
  endif()
endforeach()

execute_process(COMMAND ${STABLORA} --script ${SCRIPT} WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "session 1 ended with status ${rc}\n${err}\n${out}")
endif()
if(EXISTS ${dir}/${name}.script2)
  execute_process(COMMAND ${STABLORA} --script ${dir}/${name}.script2 WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE out2 ERROR_VARIABLE err2 RESULT_VARIABLE rc2)
  if(NOT rc2 EQUAL 0)
    message(FATAL_ERROR "session 2 ended with status ${rc2}\n${err2}\n${out2}")
  endif()
  string(APPEND out "--- session 2\n${out2}")
endif()

file(WRITE ${WORK}/actual.txt "${out}")
file(READ ${dir}/${name}.expected expected)
if(NOT out STREQUAL expected)
  execute_process(COMMAND diff -u ${dir}/${name}.expected ${WORK}/actual.txt OUTPUT_VARIABLE d)
  message(FATAL_ERROR "output differs from ${name}.expected:\n${d}")
endif()
