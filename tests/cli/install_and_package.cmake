# `cmake --install` into a temporary prefix puts the program, its desktop entry, icon, metadata,
# manual page and licence in place; the installed program runs from another folder on a copy of
# the sample data, a scripted session included; the desktop entry and the metadata pass their
# checkers; and the Debian package made by CPack holds the same files and depends on the libraries
# the program links and the font.
include(${CMAKE_CURRENT_LIST_DIR}/cli_support.cmake.inc)
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install: status ${rc}\n${out}${err}")
endif()
set(installed
    bin/stablora
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/man/man1/stablora.1
    share/man/ja/man1/stablora.1
    share/stablora/sample/Stablora_m.txt
    share/stablora/sample/Stablora_n.txt
    share/doc/stablora/LICENSE
    share/doc/stablora/README.md)
foreach(file ${installed})
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The installed program, started from an empty folder, on a copy of the sample data.
file(MAKE_DIRECTORY ${WORK}/elsewhere ${WORK}/copy)
file(GLOB sample ${SOURCE_DIR}/data/sample/*.txt)
file(COPY ${sample} DESTINATION ${WORK}/copy)
set(program ${prefix}/bin/stablora)
execute_process(COMMAND ${program} --data-dir ${WORK}/copy --evaluate ﾛｯｿﾉｸﾀﾝ ｽｽﾞﾗﾝﾙｰｼﾞｭ
                WORKING_DIRECTORY ${WORK}/elsewhere
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
execute_process(COMMAND ${STABLORA} --evaluate ﾛｯｿﾉｸﾀﾝ ｽｽﾞﾗﾝﾙｰｼﾞｭ WORKING_DIRECTORY ${WORK}/copy
                OUTPUT_VARIABLE built_out RESULT_VARIABLE built_rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL built_out OR NOT out MATCHES "^nick yes\n.*miracle yes\n$")
  message(FATAL_ERROR "installed --evaluate: status ${rc}\n${out}${err}--- built\n${built_out}")
endif()
file(GLOB left ${WORK}/elsewhere/*)
if(left)
  message(FATAL_ERROR "the installed program wrote in its working folder: ${left}")
endif()

# A scripted session with its picture runs in the installed program as in the built one.
file(WRITE ${WORK}/session.script "click opt_Key[4]\ndblclick txt_Uma_m[1]\n")
execute_process(COMMAND ${program} --data-dir ${WORK}/copy --script ${WORK}/session.script
                        --screenshot ${WORK}/installed.png
                WORKING_DIRECTORY ${WORK}/elsewhere
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
execute_process(COMMAND ${STABLORA} --data-dir ${WORK}/copy --script ${WORK}/session.script
                WORKING_DIRECTORY ${WORK}/elsewhere OUTPUT_VARIABLE built_out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL built_out OR NOT out MATCHES "window open frm_Stablora_Sel"
   OR NOT EXISTS ${WORK}/installed.png)
  message(FATAL_ERROR "installed --script: status ${rc}\n${out}${err}--- built\n${built_out}")
endif()
file(GLOB left ${WORK}/elsewhere/*)
if(left)
  message(FATAL_ERROR "the installed session wrote in its working folder: ${left}")
endif()

execute_process(COMMAND ${program} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT help MATCHES "^Usage: stablora " OR NOT help MATCHES "--data-dir"
   OR NOT help MATCHES "after '--'")
  message(FATAL_ERROR "installed --help: status ${rc}\n${help}")
endif()
execute_process(COMMAND ${program} --help-all OUTPUT_VARIABLE help_all RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT help_all STREQUAL help)
  message(FATAL_ERROR "installed --help-all: status ${rc}\n${help_all}")
endif()
execute_process(COMMAND ${program} --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT version STREQUAL "stablora ${VERSION}\n")
  message(FATAL_ERROR "installed --version: status ${rc}: ${version}")
endif()

# The checkers of desktop entries and AppStream metadata.
execute_process(COMMAND desktop-file-validate ${prefix}/share/applications/${APP_ID}.desktop
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: status ${rc}\n${out}${err}")
endif()
execute_process(COMMAND appstreamcli validate --no-net --explain
                        ${prefix}/share/metainfo/${APP_ID}.metainfo.xml
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate: status ${rc}\n${out}${err}")
endif()
execute_process(COMMAND man --warnings -E UTF-8 -l ${prefix}/share/man/man1/stablora.1
                OUTPUT_VARIABLE page ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT "${err}" STREQUAL "" OR NOT page MATCHES "EXIT STATUS")
  message(FATAL_ERROR "man stablora.1: status ${rc}\n${err}")
endif()
execute_process(COMMAND man --warnings -E UTF-8 -l ${prefix}/share/man/ja/man1/stablora.1
                OUTPUT_VARIABLE page ERROR_VARIABLE err RESULT_VARIABLE rc)
# Japanese runs have no blanks to break lines at: groff says so, and nothing else may be said.
string(REGEX REPLACE "[^\n]*: warning [^\n]*can't break line\n" "" err "${err}")
if(NOT rc EQUAL 0 OR NOT "${err}" STREQUAL "" OR NOT page MATCHES "終了ステータス")
  message(FATAL_ERROR "man ja/stablora.1: status ${rc}\n${err}")
endif()

# The Debian package.
execute_process(COMMAND cpack --config ${BINARY_DIR}/CPackConfig.cmake -B ${WORK}/package
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(GLOB debs ${WORK}/package/*.deb)
list(LENGTH debs count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack: status ${rc}, ${count} packages\n${out}${err}")
endif()
execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE contents RESULT_VARIABLE rc)
foreach(file ${installed})
  if(NOT contents MATCHES " \\./usr/${file}\n")
    message(FATAL_ERROR "the package lacks /usr/${file}:\n${contents}")
  endif()
endforeach()
execute_process(COMMAND dpkg-deb --field ${debs} Depends OUTPUT_VARIABLE depends)
if(NOT depends MATCHES "fonts-ipafont-gothic" OR NOT depends MATCHES "libqt6widgets6"
   OR NOT depends MATCHES "libqt6core6")
  message(FATAL_ERROR "the package depends on: ${depends}")
endif()
