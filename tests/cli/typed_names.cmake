# Names on the command line as an input method types them: a full-width name is found by its
# half-width form, for --evaluate and for --candidates on either side; a name stored in full
# width is found as written before its half-width form is tried; a prefix is no name.
include(${CMAKE_CURRENT_LIST_DIR}/cli_support.cmake.inc)
fresh_data_folder()

set(stallions "")
horse_record(stallions 30 "ﾛｯｿﾉｸﾀﾝ" "*ﾀﾞｲﾁﾉｵｳ" "1=ﾀﾞｲﾁﾉｵｳ" "2=ﾐﾗｲ")
write_cp932(Stablora_m.txt "${stallions}")
set(mares "")
horse_record(mares 27 "ﾕｷ" "*ﾊﾔﾃ" "1=ﾊﾔﾃ" "4=ﾐﾗｲ")
horse_record(mares 27 "ＡＢ" "*ﾊﾔﾃ" "1=ﾊﾔﾃ")
horse_record(mares 27 "AB" "*ﾏﾂ" "1=ﾏﾂ")
write_cp932(Stablora_f.txt "${mares}")
write_cp932(Stablora_i.txt "ﾐﾗｲ,スピード,スタミナ\r\n")
write_cp932(Stablora_n.txt "*ﾀﾞｲﾁﾉｵｳ,*ﾊﾔﾃ\r\n")

set(rosso_yuki [=[nick yes
cross "ﾐﾗｲ" 3x4 "SP ST"
inbreed yes
outbreed no
miracle yes
]=])
expect_run(0 "${rosso_yuki}" "" --evaluate ﾛｯｿﾉｸﾀﾝ ﾕｷ)
expect_run(0 "${rosso_yuki}" "" --evaluate ロッソノクタン ユキ)
expect_run(0 "${rosso_yuki}" "" --evaluate "+ロッソノクタン" ﾕｷ)
# "ＡＢ" is a stored name of its own (nick with the stallion's line); "AB" is another mare.
expect_run(0 "nick yes\ninbreed no\noutbreed yes\nmiracle no\n" "" --evaluate ﾛｯｿﾉｸﾀﾝ ＡＢ)
expect_run(0 "nick no\ninbreed no\noutbreed yes\nmiracle no\n" "" --evaluate ﾛｯｿﾉｸﾀﾝ AB)

expect_run(0 "ﾕｷ\n" "" --candidates --stallion ロッソノクタン --require miracle)
expect_run(0 "ﾛｯｿﾉｸﾀﾝ\n" "" --candidates --mare ユキ --require inbreed)

expect_run(1 "" "該当馬が見つかりません: ロッソ\n" --evaluate ロッソ ﾕｷ)
expect_run(1 "" "該当馬が見つかりません: ゆき\n" --evaluate ﾛｯｿﾉｸﾀﾝ ゆき)
