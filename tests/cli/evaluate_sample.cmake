# `stablora --evaluate` and `--candidates` on a copy of the bundled sample set: the example pairs
# of data/sample/README.md give the crosses and marks it names, and every horse that --candidates
# lists rates as required when --evaluate rates it. Effect codes come from the generated sources,
# so they are left out of the comparison here (the small fixtures check them).
cmake_policy(VERSION 3.25)
set(SAMPLE ${SOURCE_DIR}/data/sample)
if(NOT EXISTS ${SAMPLE}/Stablora_m.txt)
  message(FATAL_ERROR "the bundled sample set is missing: ${SAMPLE}")
endif()
set(DATA ${WORK}/data)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SAMPLE}/ DESTINATION ${DATA} PATTERN "*.md" EXCLUDE)
file(GLOB files_before RELATIVE ${DATA} ${DATA}/*)
foreach(f ${files_before})
  file(SHA256 ${DATA}/${f} hash_${f})
endforeach()

function(run_stablora out_var)
  execute_process(COMMAND ${STABLORA} ${ARGN} WORKING_DIRECTORY ${DATA}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "stablora ${ARGN}: status ${rc}\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

function(expect_rating stallion mare expected)
  run_stablora(out --evaluate ${stallion} ${mare})
  string(REGEX REPLACE "(cross \"[^\"\n]*\" [0-9x]+) \"[^\"\n]*\"\n" "\\1\n" out "${out}")
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "--evaluate ${stallion} ${mare}\n--- got\n${out}--- expected\n${expected}")
  endif()
endfunction()

expect_rating(ﾋｽｲﾎﾞﾙﾄ ﾄﾞﾙﾁｪﾉｺﾏﾁ [=[nick no
cross "ﾋｽｲﾎﾞﾙﾄ" 1x2
cross "ｼﾞｮﾙﾈﾛﾝﾄﾞ" 2x3
cross "ﾈｰｳﾞｪﾉﾊﾔﾃ" 3x3x4x4
cross "ｳｽｽﾞﾐｼﾞｪｯﾄ" 4x4x5x5
cross "ﾗﾋﾟｽﾉｺﾞｳ" 4x5
cross "ﾙﾘｲﾛﾑｻｼ" 4x5
inbreed yes
outbreed no
miracle no
]=])
expect_rating(ﾘｭﾐｴｱﾛｰ ﾋｽｲﾉﾊﾟｰﾙ [=[nick no
cross "ｳﾞｪﾙﾃﾞｾﾝﾌﾟｳ" 3x4
cross "ｳｽｽﾞﾐﾐｶﾂﾞｷ" 4x5
inbreed yes
outbreed no
miracle yes
]=])
expect_rating(ﾁﾄｾﾎﾞﾙﾄ ﾌﾞﾘｯｸﾙﾛｰｽﾞ [=[nick no
cross "ｾｾﾗｷﾞｼﾞｪｯﾄ" 4x3
cross "ﾂﾕｸｻﾉｶﾌﾞﾄ" 5x4
inbreed yes
outbreed no
miracle yes
]=])
expect_rating(ｳﾞｪﾙﾃﾞｶﾞｲｱ ﾜｶｸｻｿﾜﾚ [=[nick no
cross "ﾊﾔﾁﾈﾉｶﾌﾞﾄ" 3x4x4
cross "ｾｾﾗｷﾞﾉｸﾞﾘﾌ" 4x5x5
inbreed yes
outbreed no
miracle no
]=])
expect_rating(ﾄﾞﾙﾁｪｸﾞﾘﾌ ﾊﾟｽﾃｨﾗｶｸﾞﾗ [=[nick yes
inbreed no
outbreed yes
miracle no
]=])
expect_rating(ﾆｼｷﾊﾞﾛﾝ ﾌﾞﾘｯｸﾙﾐｭｰｽﾞ [=[nick no
inbreed no
outbreed yes
miracle no
]=])
expect_rating(ﾛｯｿﾉｸﾀﾝ ｽｽﾞﾗﾝﾙｰｼﾞｭ [=[nick yes
cross "ﾊﾔﾁﾈﾉｶﾌﾞﾄ" 3x4
cross "ｾｾﾗｷﾞﾉｸﾞﾘﾌ" 4x5
inbreed yes
outbreed no
miracle yes
]=])
expect_rating(ﾁﾄｾﾏｰﾁ ﾍｷﾚｷﾋﾅ [=[nick yes
cross "ｳﾞｪﾙﾃﾞｾﾝﾌﾟｳ" 4x3
cross "ｳｽｽﾞﾐﾐｶﾂﾞｷ" 5x4
inbreed yes
outbreed no
miracle yes
]=])
expect_rating(+ｸﾚﾅｲﾛﾝﾄﾞ ﾖｲﾔﾐﾌﾙｰﾙ [=[nick yes
cross "ﾅｷﾞｻﾀｸﾄ" 4x3
cross "ｼﾞｮﾙﾈﾛﾝﾄﾞ" 5x4
inbreed yes
outbreed no
miracle yes
]=])

# The candidates of a partner: `present` must be among them, `absent` not, and each of the first
# few listed rates with every required mark (checked through --evaluate).
function(expect_candidates side partner require origin present absent marks)
  run_stablora(out --candidates --${side} ${partner} --require ${require} --origin ${origin})
  string(REGEX REPLACE "\n$" "" names "${out}")
  string(REPLACE "\n" ";" names "${names}")
  if(present AND NOT present IN_LIST names)
    message(FATAL_ERROR "--candidates --${side} ${partner} --require ${require}: ${present} missing")
  endif()
  if(absent AND absent IN_LIST names)
    message(FATAL_ERROR "--candidates --${side} ${partner} --require ${require}: ${absent} listed")
  endif()
  list(SUBLIST names 0 6 checked)
  foreach(name ${checked})
    if(side STREQUAL "stallion")
      run_stablora(rating --evaluate ${partner} ${name})
    else()
      run_stablora(rating --evaluate ${name} ${partner})
    endif()
    foreach(mark ${marks})
      if(NOT rating MATCHES "(^|\n)${mark} yes\n")
        message(FATAL_ERROR "${partner} with ${name} lacks ${mark}:\n${rating}")
      endif()
    endforeach()
  endforeach()
endfunction()

expect_candidates(stallion ﾘｭﾐｴｱﾛｰ miracle all ﾋｽｲﾉﾊﾟｰﾙ "" "inbreed;miracle")
expect_candidates(stallion ﾆｼｷﾊﾞﾛﾝ outbreed all ﾌﾞﾘｯｸﾙﾐｭｰｽﾞ "" "outbreed")
expect_candidates(stallion ﾆｼｷﾊﾞﾛﾝ inbreed all "" ﾌﾞﾘｯｸﾙﾐｭｰｽﾞ "inbreed")
expect_candidates(stallion ﾛｯｿﾉｸﾀﾝ nick,miracle all ｽｽﾞﾗﾝﾙｰｼﾞｭ "" "nick;miracle")
expect_candidates(mare ﾖｲﾔﾐﾌﾙｰﾙ nick,miracle other +ｸﾚﾅｲﾛﾝﾄﾞ "" "nick;miracle")
expect_candidates(mare ﾖｲﾔﾐﾌﾙｰﾙ nick,miracle system "" +ｸﾚﾅｲﾛﾝﾄﾞ "nick;miracle")
expect_candidates(mare ﾊﾟｽﾃｨﾗｶｸﾞﾗ nick,outbreed all ﾄﾞﾙﾁｪｸﾞﾘﾌ "" "nick;outbreed")

file(GLOB files_after RELATIVE ${DATA} ${DATA}/*)
if(NOT files_after STREQUAL files_before)
  message(FATAL_ERROR "the commands changed the data folder: ${files_before} -> ${files_after}")
endif()
foreach(f ${files_before})
  file(SHA256 ${DATA}/${f} hash)
  if(NOT hash STREQUAL hash_${f})
    message(FATAL_ERROR "the commands rewrote ${f}")
  endif()
endforeach()
