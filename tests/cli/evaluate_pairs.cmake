# `stablora --evaluate STALLION MARE` on a small data set: the printed lines of a pair with a nick
# and a 3x4 cross, of a pair with a 4x3 cross beside a longer cross, of an out-bred pair, and the
# one-line errors for an unknown name and a missing master file.
set(DATA ${WORK}/data)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${DATA})

# One record of a horse file: NAME, LINE, the pedigree given as POSITION=NAME pairs, a price,
# grades and, for stallions (30 fields), growth and distance.
function(horse_record var fields name line)
  foreach(p RANGE 1 15)
    set(ped_${p} "")
  endforeach()
  foreach(pair ${ARGN})
    string(REGEX MATCH "^([0-9]+)=(.*)$" matched "${pair}")
    set(ped_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endforeach()
  set(record "${name},${line}")
  foreach(p RANGE 1 15)
    string(APPEND record ",${ped_${p}}")
  endforeach()
  string(APPEND record ",100,A,B,C,D,E,S,SS,?,A")
  if(fields EQUAL 30)
    string(APPEND record ",B,普通,中")
  endif()
  set(${var} "${${var}}${record}\r\n" PARENT_SCOPE)
endfunction()

function(write_cp932 file text)
  file(WRITE ${WORK}/utf8.txt "${text}")
  execute_process(COMMAND iconv -f UTF-8 -t CP932 ${WORK}/utf8.txt OUTPUT_FILE ${DATA}/${file}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot write ${file} in CP932")
  endif()
  file(REMOVE ${WORK}/utf8.txt)
endfunction()

set(stallions "")
horse_record(stallions 30 "ｱｻﾋ" "*ﾀﾞｲﾁﾉｵｳ" "1=ﾀﾞｲﾁﾉｵｳ" "2=ﾐﾗｲ")
horse_record(stallions 30 "ﾂﾊﾞｻ" "*ﾊﾔﾃ" "1=ﾊﾔﾃ" "4=+ﾋｶﾘ")
write_cp932(Stablora_m.txt "${stallions}")
set(mares "")
horse_record(mares 27 "ﾕｷ" "*ﾊﾔﾃ" "1=ﾊﾔﾃ" "4=ﾐﾗｲ")
horse_record(mares 27 "ﾂｷ" "*ﾀﾞｲﾁﾉｵｳ" "2=ﾋｶﾘ" "5=ﾊﾔﾃ" "6=ﾊﾔﾃ")
write_cp932(Stablora_f.txt "${mares}")
write_cp932(Stablora_i.txt "ﾐﾗｲ,スピード,スタミナ\r\n*ﾊﾔﾃ,持続,\r\n")
write_cp932(Stablora_n.txt "*ﾀﾞｲﾁﾉｵｳ,*ﾊﾔﾃ\r\n")
file(GLOB files_before RELATIVE ${DATA} ${DATA}/*)

# Runs the program in the data folder and compares its status and both outputs.
function(expect_run status expected_out expected_err)
  execute_process(COMMAND ${STABLORA} ${ARGN} WORKING_DIRECTORY ${DATA}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc STREQUAL status OR NOT out STREQUAL expected_out OR NOT err STREQUAL expected_err)
    message(FATAL_ERROR "stablora ${ARGN}\nstatus ${rc} (expected ${status})\n"
                        "--- stdout\n${out}--- expected\n${expected_out}"
                        "--- stderr\n${err}--- expected\n${expected_err}")
  endif()
endfunction()

expect_run(0 [=[nick yes
cross "ﾐﾗｲ" 3x4 "SP ST"
inbreed yes
outbreed no
miracle yes
]=] "" --evaluate ｱｻﾋ ﾕｷ)

# The nick pair is ordered; the mark of "+ﾋｶﾘ" is ignored and the source row "*ﾊﾔﾃ" still gives
# the code; the longer cross comes first because its stallion-side position comes first.
expect_run(0 [=[nick no
cross "ﾊﾔﾃ" 2x4x4 "持   "
cross "ﾋｶﾘ" 4x3 ""
inbreed yes
outbreed no
miracle yes
]=] "" --evaluate ﾂﾊﾞｻ ﾂｷ)

# Names are looked up without their origin mark.
expect_run(0 [=[nick no
inbreed no
outbreed yes
miracle no
]=] "" --evaluate "*ｱｻﾋ" "+ﾂｷ")

expect_run(1 "" "該当馬が見つかりません: ﾅｲ\n" --evaluate ﾅｲ ﾕｷ)
expect_run(1 "" "該当馬が見つかりません: ﾂｷ \n" --evaluate ｱｻﾋ "ﾂｷ ")
# A mare's name is no stallion.
expect_run(1 "" "該当馬が見つかりません: ﾕｷ\n" --evaluate ﾕｷ ﾕｷ)

file(GLOB files_after RELATIVE ${DATA} ${DATA}/*)
if(NOT files_after STREQUAL files_before)
  message(FATAL_ERROR "--evaluate changed the data folder: ${files_before} -> ${files_after}")
endif()

file(REMOVE ${DATA}/Stablora_n.txt)
execute_process(COMMAND ${STABLORA} --evaluate ｱｻﾋ ﾕｷ WORKING_DIRECTORY ${DATA}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR NOT out STREQUAL ""
   OR NOT err MATCHES "^データファイルを読み込めません: [^\n]*Stablora_n\\.txt\n$")
  message(FATAL_ERROR "missing nick file: status ${rc}\n--- stdout\n${out}--- stderr\n${err}")
endif()
