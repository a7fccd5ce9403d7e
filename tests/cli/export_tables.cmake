# `stablora --export DIR` on a small data set with overlays: the five files byte for byte (UTF-8
# with a byte-order mark, CR LF, RFC 4180 quoting, rows in table order after start-up), with an
# old-data file present that the export must neither take over nor delete, and nothing written
# in the working folder but DIR.
set(DATA ${WORK}/data)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${DATA})

function(write_cp932 file text)
  file(WRITE ${WORK}/utf8.txt "${text}")
  execute_process(COMMAND iconv -f UTF-8 -t CP932 ${WORK}/utf8.txt OUTPUT_FILE ${DATA}/${file}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot write ${file} in CP932")
  endif()
  file(REMOVE ${WORK}/utf8.txt)
endfunction()

# Stallions: 30 fields a record; a quoted name holding a comma.
write_cp932(Stablora_m.txt
  "\"ﾀﾞｲﾁ,ｵｳ\",ﾀﾞｲﾁ系,ﾁﾁ,,,,,,,,,,,,,,,350,A,B,,,C,S,A,D,,E,早熟,中\r\nﾊﾔﾃ,ﾊﾔﾃ系,,,,,,,,,,,,,,,,,,,,,,,,,,,,\r\n\r\n")
write_cp932(Stablora_m_Upd.txt
  "+ｷﾝｸﾞ,ｷﾝｸﾞ系,,,,,,,,,,,,,,,,,,,,,,,,,,,,\r\nﾊﾔﾃ,新系,,,,,,,,,,,,,,,,,SS,,,,,,,,,,,短\r\n")
# Mares: 27 fields; a line with a double quote inside.
write_cp932(Stablora_f.txt "ﾐﾄﾞﾘ,a\"b,,,,,,,,,,,,,,,,,SS,?,,,,,,,A\r\n")
write_cp932(Stablora_i.txt "ﾊﾔﾃ,スピード,\r\nｱｵ,,\r\n")
write_cp932(Stablora_i_Upd.txt "*ｷﾝｸﾞ,根性,持続\r\nｱｵ,パワー,\r\n")
write_cp932(Stablora_n.txt "ﾀﾞｲﾁ系,ｱｵ系\r\n")
write_cp932(VarqeAdd_m_Upd.txt "*ｿﾗ,ｿﾗ系\r\n")
file(GLOB before RELATIVE ${DATA} ${DATA}/*)

execute_process(COMMAND ${STABLORA} --export out WORKING_DIRECTORY ${DATA}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--export ended with ${rc}: ${err}")
endif()
if(NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "--export printed something: [${out}] [${err}]")
endif()

set(horse_header "行番号,状態,馬名,系統,父,父父,母父,父父父,父母父,母父父,母母父,父父父父,父父母父,父母父父,父母母父,母父父父,母父母父,母母父父,母母母父,価格,スピ,スタ,根性,気性,パワ,瞬発,芝適,ダ適,体力")
set(values_header "SP値,ST値,芝値,ダ値")
set(expected_stallions.csv
  "${horse_header},遺伝,成長,距離,${values_header}\r\n0001,,\"ﾀﾞｲﾁ,ｵｳ\",ﾀﾞｲﾁ系,ﾁﾁ,,,,,,,,,,,,,,,350,A,B,,,C,S,A,D,,E,早熟,中,50,40,52,32\r\n0002,U,ﾊﾔﾃ,新系,,,,,,,,,,,,,,,,,SS,,,,,,,,,,,短,105,-2,14,14\r\n0003,A,+ｷﾝｸﾞ,ｷﾝｸﾞ系,,,,,,,,,,,,,,,,,,,,,,,,,,,,,-7,-2,-5,-5\r\n")
set(expected_mares.csv
  "${horse_header},${values_header}\r\n0001,,ﾐﾄﾞﾘ,\"a\"\"b\",,,,,,,,,,,,,,,,,SS,?,,,,,,,A,70,0,8,8\r\n")
set(expected_sources.csv
  "行番号,状態,馬名,効果1,効果2\r\n0003,A,*ｷﾝｸﾞ,根性,持続\r\n0002,U,ｱｵ,パワー,\r\n0001,,ﾊﾔﾃ,スピード,\r\n")
set(expected_nicks.csv "父系統,母系統\r\nﾀﾞｲﾁ系,ｱｵ系\r\n")
set(expected_lines.csv "系統\r\n\"a\"\"b\"\r\n新系\r\nｷﾝｸﾞ系\r\nﾀﾞｲﾁ系\r\nﾊﾔﾃ系\r\n")

# Nothing is planned: the header alone.
set(expected_plans.csv "種馬,肌馬,メモ,追加日\r\n")
foreach(name stallions.csv mares.csv sources.csv nicks.csv lines.csv plans.csv)
  set(file ${DATA}/out/${name})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${name} was not written")
  endif()
  file(READ ${file} bom LIMIT 3 HEX)
  if(NOT bom STREQUAL "efbbbf")
    message(FATAL_ERROR "${name} does not begin with a byte-order mark: ${bom}")
  endif()
  # Compared as hex: file(READ) as text would not keep the CR of each CR LF.
  file(READ ${file} content OFFSET 3 HEX)
  string(HEX "${expected_${name}}" expected)
  if(NOT content STREQUAL expected)
    file(WRITE ${WORK}/expected_${name} "${expected_${name}}")
    message(FATAL_ERROR "${name} differs from ${WORK}/expected_${name}")
  endif()
endforeach()

file(GLOB after RELATIVE ${DATA} ${DATA}/*)
list(REMOVE_ITEM after out)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "--export changed the working folder: [${before}] became [${after}]")
endif()
