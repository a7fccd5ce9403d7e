# `stablora --evaluate STALLION MARE --explain`: after the miracle line, one share line per cross in
# the order of the cross lines, with the share of the foal's blood and the paths from the foal to
# each box (several on one side in position order). Pairs with 1x2, 3x4, 4x3, 2x4x4, 3x4x4 and two
# crosses; an out-bred pair has no share line; --explain alone is a wrong option.
include(${CMAKE_CURRENT_LIST_DIR}/cli_support.cmake.inc)
fresh_data_folder()

set(stallions "")
horse_record(stallions 30 "ｵｳ" "*ｹｲ" "1=ｶｾﾞ")
horse_record(stallions 30 "ｱｻﾋ" "*ｹｲ" "3=*ﾀﾞｲﾁﾉｵｳ")
horse_record(stallions 30 "ﾂﾊﾞｻ" "*ｹｲ" "1=ﾊﾔﾃ" "7=ﾊﾔﾃ" "4=ﾎｼ")
horse_record(stallions 30 "ｿﾗ" "*ｹｲ" "2=ﾐﾗｲ" "1=ﾋｶﾘ")
write_cp932(Stablora_m.txt "${stallions}")
set(mares "")
horse_record(mares 27 "ﾕｷ" "*ｹｲ" "1=ｵｳ")
horse_record(mares 27 "ﾂｷ" "*ｹｲ" "6=+ﾀﾞｲﾁﾉｵｳ" "2=ﾎｼ")
horse_record(mares 27 "ﾊﾅ" "*ｹｲ" "5=ﾊﾔﾃ")
horse_record(mares 27 "ﾓﾓ" "*ｹｲ" "4=ﾐﾗｲ" "6=ﾐﾗｲ" "9=ﾋｶﾘ")
horse_record(mares 27 "ｶｲ" "*ｱｵ" "1=ｱｵ")
write_cp932(Stablora_i.txt "ﾀﾞｲﾁﾉｵｳ,スピード,\r\n")
write_cp932(Stablora_f.txt "${mares}")
write_cp932(Stablora_n.txt "*ｹｲ,*ｱｵ\r\n")

# 1x2: the stallion himself is the mare's sire.
expect_run(0 [=[nick no
cross "ｵｳ" 1x2 ""
inbreed yes
outbreed no
miracle no
share "ｵｳ" 1x2 75% stallion=父 mare=母父
]=] "" --evaluate ｵｳ ﾕｷ --explain)

# 3x4, the marks on both sides ignored; the cross lines come first.
expect_run(0 [=[nick no
cross "ﾀﾞｲﾁﾉｵｳ" 3x4 "SP   "
inbreed yes
outbreed no
miracle yes
share "ﾀﾞｲﾁﾉｵｳ" 3x4 18.75% stallion=父母父 mare=母母父父
]=] "" --evaluate ｱｻﾋ ﾂｷ --explain)

# 4x3; the stallion's ﾊﾔﾃ, twice on his side alone, is no cross.
expect_run(0 [=[nick no
cross "ﾎｼ" 4x3 ""
inbreed yes
outbreed no
miracle yes
share "ﾎｼ" 4x3 18.75% stallion=父父父父 mare=母父父
]=] "" --evaluate ﾂﾊﾞｻ ﾂｷ --explain)

expect_run(0 [=[nick no
cross "ﾊﾔﾃ" 2x4x4 ""
inbreed yes
outbreed no
miracle no
share "ﾊﾔﾃ" 2x4x4 37.5% stallion=父父,父母母父 mare=母父母父
]=] "" --evaluate ﾂﾊﾞｻ ﾊﾅ --explain)

# Two crosses, one of them 3x4x4 from the mare's side twice, listed in position order.
expect_run(0 [=[nick no
cross "ﾋｶﾘ" 2x5 ""
cross "ﾐﾗｲ" 3x4x4 ""
inbreed yes
outbreed no
miracle no
share "ﾋｶﾘ" 2x5 28.125% stallion=父父 mare=母父父母父
share "ﾐﾗｲ" 3x4x4 25% stallion=父父父 mare=母父父父,母母父父
]=] "" --evaluate ｿﾗ ﾓﾓ --explain)

# No cross: no share line; with a nick as without --explain.
expect_run(0 [=[nick yes
inbreed no
outbreed yes
miracle no
]=] "" --evaluate ｵｳ ｶｲ --explain)

execute_process(COMMAND ${STABLORA} --explain WORKING_DIRECTORY ${DATA}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--explain goes with --evaluate")
  message(FATAL_ERROR "--explain alone: status ${rc}\n--- stderr\n${err}")
endif()
