# `stablora --rank` and `--plans`, and plans.csv in `--export`: the ranking of a small set of
# pairs (a miracle, a nick with one cross, a nick out-bred, two crosses, two out-bred mares told
# apart by the name order) with --require and --origin; the plan file rated afresh, a horse that
# is gone kept with its marks empty, a name holding a comma and a note holding quotes; a plan file
# that cannot be read; the bundled sample's ｽｽﾞﾗﾝﾙｰｼﾞｭ for ﾛｯｿﾉｸﾀﾝ as the documentation shows it.
include(${CMAKE_CURRENT_LIST_DIR}/cli_support.cmake.inc)
fresh_data_folder()

set(stallions "")
horse_record(stallions 30 "ｱｻﾋ" "*ｹｲ" "3=ﾀﾞｲﾁﾉｵｳ" "4=ﾎｼ" "8=ﾊﾔﾃ")
horse_record(stallions 30 "\"ｺﾝﾏ,ｵｳ\"" "*ｹｲ")
write_cp932(Stablora_m.txt "${stallions}")
set(mares "")
horse_record(mares 27 "ﾓﾓ" "*ｹｲ")
horse_record(mares 27 "ﾊﾅ" "*ｹｲ" "1=ﾎｼ" "4=+ﾊﾔﾃ")
horse_record(mares 27 "ｶｲ" "*ｱｵ" "1=ｱｵ")
horse_record(mares 27 "ﾂｷ" "*ｹｲ" "6=*ﾀﾞｲﾁﾉｵｳ")
horse_record(mares 27 "ﾕｷ" "ｱｵ" "9=ﾊﾔﾃ")
horse_record(mares 27 "*ｱｲ" "*ｹｲ")
write_cp932(Stablora_f.txt "${mares}")
write_cp932(Stablora_i.txt "ﾀﾞｲﾁﾉｵｳ,スタミナ,持続\r\nﾎｼ,スタミナ,パワー\r\n")
write_cp932(Stablora_n.txt "*ｹｲ,*ｱｵ\r\n")

set(header "順位\t馬名\t系統\tﾆｯｸｽ\tｸﾛｽ\t奇跡\tｱｳﾄB\t血量\t効果\tSP値\tST値\t芝値\tダ値\t価格\n")
# Miracle first; the nicks next, the larger share first; then the share; then the name order
# ("*" before kana). ﾊﾅ: ﾎｼ four generations back on his side, two on hers (6.25% + 25%), ﾊﾔﾃ five
# and four (3.125% + 6.25%).
expect_run(0 "${header}\
1\tﾂｷ\t*ｹｲ\t\t3x4\t○\t\t18.75%\tST 持\t50\t40\t58\t18\t100
2\tﾕｷ\tｱｵ\t○\t5x5\t\t\t6.25%\t\t50\t40\t58\t18\t100
3\tｶｲ\t*ｱｵ\t○\t\t\t○\t\t\t50\t40\t58\t18\t100
4\tﾊﾅ\t*ｹｲ\t\t4x2 5x4\t\t\t40.625%\tST PW\t50\t40\t58\t18\t100
5\t*ｱｲ\t*ｹｲ\t\t\t\t○\t\t\t50\t40\t58\t18\t100
6\tﾓﾓ\t*ｹｲ\t\t\t\t○\t\t\t50\t40\t58\t18\t100
" "" --rank --stallion ｱｻﾋ)
# --require and --origin narrow the partners as for --candidates; nothing fits: the header alone.
expect_run(0 "${header}\
1\tﾕｷ\tｱｵ\t○\t5x5\t\t\t6.25%\t\t50\t40\t58\t18\t100
" "" --rank --stallion ｱｻﾋ --require nick,inbreed)
expect_run(0 "${header}\
1\t*ｱｲ\t*ｹｲ\t\t\t\t○\t\t\t50\t40\t58\t18\t100
" "" --rank --stallion ｱｻﾋ --origin own)
expect_run(0 "${header}\
1\tｱｻﾋ\t*ｹｲ\t\t3x4\t○\t\t18.75%\tST 持\t50\t40\t58\t18\t100
" "" --rank --mare ﾂｷ --require miracle)
expect_run(0 "${header}" "" --rank --mare ﾓﾓ --require inbreed)
expect_run(1 "" "該当馬が見つかりません: ﾅｲ\n" --rank --stallion ﾅｲ)
expect_run(2 "" "stablora: --origin takes all, system, other or own: mine\n"
           --rank --stallion ｱｻﾋ --origin mine)
execute_process(COMMAND ${STABLORA} --rank --stallion ｱｻﾋ --mare ﾂｷ WORKING_DIRECTORY ${DATA}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "--rank with both --stallion and --mare ended with ${rc}")
endif()

# Nothing planned yet.
expect_run(0 "種馬\t肌馬\tメモ\t追加日\tﾆｯｸｽ\tｸﾛｽ\t奇跡\t血量\n" "" --plans)

# The plan: a name with a comma, a note with quotes and a comma, a mare that is gone, and a
# stallion written with another mark than the stored one (found all the same).
write_cp932(Stablora_plan.txt "\"ｺﾝﾏ,ｵｳ\",ﾂｷ,\"\"\"早め\"\", 芝\",2027/01/04\r\n\
ｱｻﾋ,ﾉｺﾗﾅｲ,,2027/01/05\r\n\
+ｱｻﾋ,ﾂｷ,,2027/01/06\r\n")
expect_run(0 "種馬\t肌馬\tメモ\t追加日\tﾆｯｸｽ\tｸﾛｽ\t奇跡\t血量
ｺﾝﾏ,ｵｳ\tﾂｷ\t\"早め\", 芝\t2027/01/04\t\t\t\t
ｱｻﾋ\tﾉｺﾗﾅｲ\t\t2027/01/05\t\t\t\t
+ｱｻﾋ\tﾂｷ\t\t2027/01/06\t\t3x4\t○\t18.75%
" "" --plans)
expect_run(0 "" "" --export out)
# Compared as hex after the byte-order mark: file(READ) as text would not keep the CRs.
file(READ ${DATA}/out/plans.csv bom LIMIT 3 HEX)
file(READ ${DATA}/out/plans.csv plans OFFSET 3 HEX)
set(expected "種馬,肌馬,メモ,追加日\r\n\"ｺﾝﾏ,ｵｳ\",ﾂｷ,\"\"\"早め\"\", 芝\",2027/01/04\r\n\
ｱｻﾋ,ﾉｺﾗﾅｲ,,2027/01/05\r\n+ｱｻﾋ,ﾂｷ,,2027/01/06\r\n")
string(HEX "${expected}" expected)
if(NOT bom STREQUAL "efbbbf")
  message(FATAL_ERROR "plans.csv has no byte-order mark")
endif()
if(NOT plans STREQUAL expected)
  message(FATAL_ERROR "plans.csv:\n${plans}\nexpected:\n${expected}")
endif()

# A plan file that cannot be read: --plans says so; --export writes the tables all the same and
# says so too; the file stays as it was.
write_cp932(Stablora_plan.txt "ｱｻﾋ,ﾂｷ\r\n")
file(READ ${DATA}/Stablora_plan.txt damaged HEX)
expect_run(1 "" "配合予定を読み込めません: Stablora_plan.txt\n" --plans)
file(REMOVE_RECURSE ${DATA}/out)
expect_run(1 "" "配合予定を読み込めません: Stablora_plan.txt\n" --export out)
if(NOT EXISTS ${DATA}/out/stallions.csv OR NOT EXISTS ${DATA}/out/plans.csv)
  message(FATAL_ERROR "--export left out tables because of the plan file")
endif()
file(READ ${DATA}/Stablora_plan.txt after HEX)
if(NOT after STREQUAL damaged)
  message(FATAL_ERROR "the damaged plan file was changed")
endif()

# The sample: the documentation's example row, its place aside.
execute_process(COMMAND ${STABLORA} --rank --stallion ﾛｯｿﾉｸﾀﾝ
                WORKING_DIRECTORY ${SOURCE_DIR}/data/sample OUTPUT_VARIABLE out RESULT_VARIABLE rc)
string(REGEX MATCH "\n[0-9]+\tｽｽﾞﾗﾝﾙｰｼﾞｭ\t[^\n]*\n" row "${out}")
string(REGEX REPLACE "^\n[0-9]+\t" "" row "${row}")
if(NOT rc EQUAL 0 OR NOT row STREQUAL "ｽｽﾞﾗﾝﾙｰｼﾞｭ\t*ﾂﾕｸｻﾉｶﾌﾞﾄ\t○\t3x4 4x5\t○\t\t28.125%\tST 持 PW\t30\t20\t32\t22\t155\n")
  message(FATAL_ERROR "the sample's row: [${row}] (status ${rc})")
endif()
