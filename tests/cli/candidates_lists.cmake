# `stablora --candidates` on a small data set: the partners that fit every required mark, in
# table order and with their marks, for a stallion and for a mare, with each origin filter; an
# empty list; and the errors for a wrong --require or --origin and an unknown name.
include(${CMAKE_CURRENT_LIST_DIR}/cli_support.cmake.inc)
fresh_data_folder()

set(stallions "")
horse_record(stallions 30 "ｱｻﾋ" "*ﾀﾞｲﾁﾉｵｳ" "1=ﾀﾞｲﾁﾉｵｳ" "2=ﾐﾗｲ")
horse_record(stallions 30 "ﾂﾊﾞｻ" "*ﾊﾔﾃ" "1=ﾊﾔﾃ" "4=+ﾋｶﾘ")
horse_record(stallions 30 "ｶｾﾞ" "*ﾀﾞｲﾁﾉｵｳ" "1=ﾀﾞｲﾁﾉｵｳ" "2=ﾏﾂ")
write_cp932(Stablora_m.txt "${stallions}")
set(mares "")
horse_record(mares 27 "ﾕｷ" "*ﾊﾔﾃ" "1=ﾊﾔﾃ" "4=ﾐﾗｲ")
horse_record(mares 27 "ﾂｷ" "*ﾀﾞｲﾁﾉｵｳ" "2=ﾋｶﾘ" "5=ﾊﾔﾃ" "6=ﾊﾔﾃ")
horse_record(mares 27 "ﾊﾅ" "*ﾊﾔﾃ" "1=ﾊﾔﾃ")
write_cp932(Stablora_f.txt "${mares}")
# User horses come from the overlays: an own-bred mare whose line lacks the "*", and another
# breeder's mare with a marked ancestor; an own-bred stallion.
set(own_mares "")
horse_record(own_mares 27 "*ﾎｼ" "ﾊﾔﾃ" "1=ﾊﾔﾃ" "3=ﾐﾗｲ")
horse_record(own_mares 27 "+ｿﾗ" "*ﾋｶﾘ" "1=ﾋｶﾘ" "6=*ﾐﾗｲ")
write_cp932(Stablora_f_Upd.txt "${own_mares}")
set(own_stallions "")
horse_record(own_stallions 30 "*ｶｽﾐ" "*ﾀﾞｲﾁﾉｵｳ" "1=ｶｾﾞ" "2=ﾀﾞｲﾁﾉｵｳ")
write_cp932(Stablora_m_Upd.txt "${own_stallions}")
write_cp932(Stablora_i.txt "ﾐﾗｲ,スピード,スタミナ\r\n")
write_cp932(Stablora_n.txt "*ﾀﾞｲﾁﾉｵｳ,*ﾊﾔﾃ\r\n")

# With the stallion ｱｻﾋ (line *ﾀﾞｲﾁﾉｵｳ; ﾐﾗｲ three generations back) the mares are, in table
# order: ﾕｷ nick, 3x4; ﾂｷ out-bred; ﾊﾅ nick, out-bred; *ﾎｼ nick, 3x3; +ｿﾗ 3x4.
expect_run(0 "ﾕｷ\nﾊﾅ\n*ﾎｼ\n" "" --candidates --stallion ｱｻﾋ --require nick)
expect_run(0 "ﾕｷ\n*ﾎｼ\n+ｿﾗ\n" "" --candidates --stallion ｱｻﾋ --require inbreed)
expect_run(0 "ﾕｷ\n+ｿﾗ\n" "" --candidates --stallion ｱｻﾋ --require miracle)
expect_run(0 "ﾂｷ\nﾊﾅ\n" "" --candidates --stallion ｱｻﾋ --require outbreed)
expect_run(0 "ﾕｷ\n" "" --candidates --stallion ｱｻﾋ --require nick,miracle --origin all)
expect_run(0 "ﾊﾅ\n" "" --candidates --stallion "*ｱｻﾋ" --require outbreed,nick,outbreed)
expect_run(0 "" "" --candidates --stallion ｱｻﾋ --require inbreed,outbreed)
expect_run(0 "ﾕｷ\n" "" --candidates --stallion ｱｻﾋ --require inbreed --origin system)
expect_run(0 "*ﾎｼ\n" "" --candidates --stallion ｱｻﾋ --require inbreed --origin own)
expect_run(0 "+ｿﾗ\n" "" --candidates --stallion ｱｻﾋ --require inbreed --origin other)

# With the mare ﾕｷ (line *ﾊﾔﾃ; sire ﾊﾔﾃ, ﾐﾗｲ four generations back): the nick asks for the
# stallion's line as the sire's line, so ﾂﾊﾞｻ has none; ﾂﾊﾞｻ shares her sire (2x2).
expect_run(0 "ｱｻﾋ\nｶｾﾞ\n*ｶｽﾐ\n" "" --candidates --mare ﾕｷ --require nick)
expect_run(0 "ｱｻﾋ\nﾂﾊﾞｻ\n" "" --candidates --mare ﾕｷ --require inbreed)
expect_run(0 "ｶｾﾞ\n*ｶｽﾐ\n" "" --candidates --mare ﾕｷ --require outbreed)
expect_run(0 "*ｶｽﾐ\n" "" --candidates --mare "+ﾕｷ" --require outbreed --origin own)
expect_run(0 "" "" --candidates --mare ﾕｷ --require miracle --origin other)

expect_run(1 "" "該当馬が見つかりません: ﾕｷ\n" --candidates --stallion ﾕｷ --require nick)
expect_run(1 "" "該当馬が見つかりません: ﾅｲ\n" --candidates --mare ﾅｲ --require nick)

# Wrong option values are refused before the data is read: status 2 and one line naming the
# option. The arguments after BAD go before the option.
function(expect_refused option bad)
  execute_process(COMMAND ${STABLORA} --candidates --stallion ｱｻﾋ ${ARGN} --${option} "${bad}"
                  WORKING_DIRECTORY ${DATA} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "^stablora: --${option}[^\n]*\n$")
    message(FATAL_ERROR "--${option} '${bad}': status ${rc}\n--- stdout\n${out}--- stderr\n${err}")
  endif()
endfunction()
foreach(bad "" "nick," "nick,miracles" "Nick" "nick, inbreed" "all")
  expect_refused(require "${bad}")
endforeach()
foreach(bad "" "mine" "System")
  expect_refused(origin "${bad}" --require nick)
endforeach()
