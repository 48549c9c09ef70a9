# The Win32-free layer of pictures and bitmaps: picture headers and
# comments, packed-DIB headers, run-length data, metafile records, and the
# pixel-format conversions.  Tested natively under the sanitizers and fuzzed.
set(tbxpic_dir "${CMAKE_CURRENT_LIST_DIR}/format")
sw_add_pure(tbxpicformat SOURCES
    "${tbxpic_dir}/picformat.cpp" "${tbxpic_dir}/rle8.cpp" "${tbxpic_dir}/colortables.cpp"
    "${tbxpic_dir}/dibconvert.cpp" "${tbxpic_dir}/emfrecords.cpp" "${tbxpic_dir}/bitmapdraw.cpp"
    "${tbxpic_dir}/memoryworld.cpp")
target_include_directories(tbxpicformat PUBLIC "${tbxpic_dir}")
# Colour-model conversions are QuickDraw's.
target_link_libraries(tbxpicformat PUBLIC tbxqdcore)
list(APPEND TBX_PURE_LIBS tbxpicformat)
sw_add_test(tbx_picformat_tests PURE LABEL TBX
    SOURCES "${tbxpic_dir}/tests/picformat_test.cpp" "${tbxpic_dir}/tests/dibconvert_test.cpp"
            "${tbxpic_dir}/tests/emfrecords_test.cpp" "${tbxpic_dir}/tests/bitmapdraw_test.cpp"
    LINK tbxpicformat)
sw_add_fuzz(tbx_picture_fuzz SOURCES "${CMAKE_CURRENT_LIST_DIR}/fuzz/picture_fuzz.cpp"
    CORPUS "${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus" LINK tbxpicformat)

# Pictures and offscreen worlds under Wine need the base library beside them.
if(NOT STONEWYN_NATIVE_CHECK AND TARGET vnclient)
    file(GLOB tbxpic_wine_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/tests/*_wine.cpp")
    foreach(test IN LISTS tbxpic_wine_tests)
        get_filename_component(topic "${test}" NAME_WE)
        sw_add_test(tbx_pictures_${topic} LABEL TBX SOURCES "${test}"
            DLLS TBX LINK tbxpicformat vnclient IMPORTS user32 gdi32 MODULES VNBase)
    endforeach()
endif()

# The picture item class runs in a started emulation: the program carries
# its strings, menu and the bitmap.
if(NOT STONEWYN_NATIVE_CHECK AND TARGET vnclient)
    sw_add_test(tbx_pictures_pictclass LABEL TBX SOURCES "${CMAKE_CURRENT_LIST_DIR}/tests/pictclass_emulation.cpp"
        RC "${CMAKE_CURRENT_LIST_DIR}/tests/data/pictclass.rc"
        DLLS TBX LINK tbxpicformat vnclient IMPORTS user32 gdi32 advapi32 MODULES VNBase)
endif()
