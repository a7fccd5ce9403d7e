# Builds each probe of the layer rule in the build tree: an upward include must fail to compile
# because the header is not found, an include of a lower layer must compile.
# Expects -DBUILD_DIR and -DPROBES (name:expect pairs, expect "fails" or "builds").
foreach(probe ${PROBES})
  string(REPLACE ":" ";" parts ${probe})
  list(GET parts 0 target)
  list(GET parts 1 expect)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expect STREQUAL "builds")
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${target} should build:\n${output}")
    endif()
  else()
    if(result EQUAL 0)
      message(FATAL_ERROR "${target} built: an upward include was found")
    endif()
    if(NOT output MATCHES "No such file or directory|file not found")
      message(FATAL_ERROR "${target} failed for another reason than a missing header:\n${output}")
    endif()
  endif()
  message(STATUS "${target}: ${expect} as it should")
endforeach()
