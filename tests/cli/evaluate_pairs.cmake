# `stablora --evaluate STALLION MARE` on a small data set: the printed lines of a pair with a nick
# and a 3x4 cross, of a pair with a 4x3 cross beside a longer cross, of an out-bred pair, and the
# one-line errors for an unknown name and a missing master file.
include(${CMAKE_CURRENT_LIST_DIR}/cli_support.cmake.inc)
fresh_data_folder()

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
