# The Win32-free layer of the scrap: clipboard blocks of other programs and
# the picture head that travels with a metafile.  Tested natively under the
# sanitizers and fuzzed.
set(tbxscrap_dir "${CMAKE_CURRENT_LIST_DIR}/format")
sw_add_pure(tbxscrapformat SOURCES "${tbxscrap_dir}/clipformat.cpp")
target_include_directories(tbxscrapformat PUBLIC "${tbxscrap_dir}")
target_link_libraries(tbxscrapformat PUBLIC tbxpicformat)
list(APPEND TBX_PURE_LIBS tbxscrapformat)
sw_add_test(tbx_scrapformat_tests PURE LABEL TBX
    SOURCES "${tbxscrap_dir}/tests/clipformat_test.cpp" LINK tbxscrapformat)
sw_add_fuzz(tbx_scrap_fuzz SOURCES "${CMAKE_CURRENT_LIST_DIR}/fuzz/scrap_fuzz.cpp"
    CORPUS "${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus" LINK tbxscrapformat)

# The scrap through the clipboard, and Apple events with the document list,
# need the base library beside them.
if(NOT STONEWYN_NATIVE_CHECK AND TARGET vnclient)
    sw_add_test(tbx_scrap_clipboard LABEL TBX SOURCES "${CMAKE_CURRENT_LIST_DIR}/tests/clipboard_wine.cpp"
        DLLS TBX LINK tbxscrapformat vnclient IMPORTS user32 gdi32 MODULES VNBase)
endif()

