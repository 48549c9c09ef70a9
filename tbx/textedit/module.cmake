# layout: the Win32-free line-breaking rules of the edit window, compiled
# into TBX with the other sources and tested natively under the sanitizers.
sw_add_pure(tbxtelayout SOURCES "${CMAKE_CURRENT_LIST_DIR}/telayout_lines.cpp" "${CMAKE_CURRENT_LIST_DIR}/telayout_rtl.cpp")
target_include_directories(tbxtelayout PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
sw_add_test(tbx_telayout_lines PURE LABEL TBX
    SOURCES "${CMAKE_CURRENT_LIST_DIR}/tests/telayout_lines_tests.cpp" LINK tbxtelayout)

# record: line-end conversions and the storage rule of the text handle,
# compiled into TBX through TBX_PURE_LIBS and tested natively.
sw_add_pure(tbxteform SOURCES "${CMAKE_CURRENT_LIST_DIR}/form/textform.cpp")
list(APPEND TBX_PURE_LIBS tbxteform)
sw_add_test(tbx_teform PURE LABEL TBX
    SOURCES "${CMAKE_CURRENT_LIST_DIR}/form/tests/textform_test.cpp" LINK tbxteform)
sw_add_fuzz(tbx_teform_fuzz SOURCES "${CMAKE_CURRENT_LIST_DIR}/fuzz/textform_fuzz.cpp"
    CORPUS "${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus" LINK tbxteform)

# layout: the edit window's layout, drawing, caret, keys and mouse in a
# started emulation (program strings and the base library beside it).
if(NOT STONEWYN_NATIVE_CHECK AND TARGET vnclient)
    set(_telayout_tests "${CMAKE_CURRENT_LIST_DIR}/tests")
    sw_add_test(tbx_textedit_layout LABEL TBX
        SOURCES "${_telayout_tests}/telayout_wine.cpp" "${_telayout_tests}/tecaret_wine.cpp"
                "${_telayout_tests}/telayout_fixture.cpp"
        RC "${_telayout_tests}/telayout_tests.rc"
        DLLS TBX LINK vnclient IMPORTS user32 gdi32 advapi32 MODULES VNBase)
    target_include_directories(tbx_textedit_layout PRIVATE "${_telayout_tests}" "${CMAKE_CURRENT_LIST_DIR}/..")
endif()
if(NOT STONEWYN_NATIVE_CHECK AND TARGET vnclient)
    set(_terecord_dir "${CMAKE_CURRENT_LIST_DIR}/tests")
    sw_add_test(tbx_textedit_record LABEL TBX
        SOURCES "${_terecord_dir}/terecord_wine.cpp" "${_terecord_dir}/tewindow_wine.cpp" "${_terecord_dir}/tefixture.cpp"
        RC "${_terecord_dir}/terecord_tests.rc"
        DLLS TBX LINK vnclient IMPORTS user32 gdi32 advapi32 MODULES VNBase)
    target_include_directories(tbx_textedit_record PRIVATE "${CMAKE_CURRENT_LIST_DIR}/..")
endif()
