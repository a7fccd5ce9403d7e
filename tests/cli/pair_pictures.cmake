# 配合を画像で保存 and 印刷 in a scripted session without windows: the picture of a pair as a
# PNG (".png" added to a name without an extension) and, through printing, as a PDF of one page;
# a name that ends in neither gets ".png"; the files are whole pictures of their kind.
include(${CMAKE_CURRENT_LIST_DIR}/cli_support.cmake.inc)
fresh_data_folder()
convert_fixture_folder(${SOURCE_DIR}/tests/fixtures/plan ${DATA})
file(WRITE ${DATA}/pictures.script [=[
select cbo_Uma_m "ｱｻﾋ"
select cbo_Uma_f "ﾂｷ"
answer file "pair"
click mnu_Plan_Image
answer file "printed"
key cbo_Uma_f Ctrl+P
]=])
execute_process(COMMAND ${STABLORA} --script pictures.script WORKING_DIRECTORY ${DATA}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
set(expected [=[window open frm_Stablora
filedialog title="配合を画像で保存" -> "pair"
filedialog title="印刷" -> "printed"
]=])
if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "status ${rc}\n${out}--- expected\n${expected}--- stderr\n${err}")
endif()

# A PNG: its signature, then the header chunk with a width and height of a whole sheet.
file(READ ${DATA}/pair.png png LIMIT 24 HEX)
string(SUBSTRING "${png}" 0 16 signature)
string(SUBSTRING "${png}" 32 8 width)
if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width STREQUAL "00000568")
  message(FATAL_ERROR "pair.png is no picture of the sheet: ${png}")
endif()
file(READ ${DATA}/printed.pdf pdf LIMIT 5 HEX)
file(SIZE ${DATA}/printed.pdf pdfSize)
if(NOT pdf STREQUAL "255044462d" OR pdfSize LESS 2000)
  message(FATAL_ERROR "printed.pdf is no PDF (${pdfSize} bytes)")
endif()
find_program(PDFTOPPM pdftoppm)
if(PDFTOPPM)
  execute_process(COMMAND ${PDFTOPPM} -r 20 -png ${DATA}/printed.pdf ${DATA}/page
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${DATA}/page-1.png OR EXISTS ${DATA}/page-2.png)
    message(FATAL_ERROR "printed.pdf is not one page that pdftoppm draws: ${err}")
  endif()
endif()
