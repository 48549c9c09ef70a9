# QuickDraw, text and their Win32-free arithmetic: dither patterns, line
# clipping, angles and arc outlines, colour models, the spreading of text
# advances and the international format codes.  Tested natively under the
# sanitizers; the drawing itself is tested under Wine on memory-bound and
# window ports.
set(_tbxqd_dir "${CMAKE_CURRENT_LIST_DIR}")
set(_tbxtext_dir "${CMAKE_CURRENT_LIST_DIR}/../text")
sw_add_pure(tbxqdcore SOURCES
    "${_tbxqd_dir}/pure/qdmath.cpp" "${_tbxtext_dir}/pure/intlformat.cpp")
target_include_directories(tbxqdcore PUBLIC "${_tbxqd_dir}/pure" "${_tbxtext_dir}/pure")
list(APPEND TBX_PURE_LIBS tbxqdcore)
sw_add_test(tbx_qdcore_tests PURE LABEL TBX
    SOURCES "${_tbxqd_dir}/pure/tests/qdmath_test.cpp" "${_tbxtext_dir}/pure/tests/intlformat_test.cpp"
    LINK tbxqdcore)

if(NOT STONEWYN_NATIVE_CHECK AND TARGET vnclient)
    # Programs that draw with TBX need the base library beside them.
    foreach(_topic drawing regions text devices)
        sw_add_test(tbx_quickdraw_${_topic} LABEL TBX
            SOURCES "${_tbxqd_dir}/tests/${_topic}_tests.cpp" "${_tbxqd_dir}/tests/qdfixture.cpp"
            DLLS TBX LINK vnclient tbxqdcore IMPORTS user32 gdi32 MODULES VNBase)
    endforeach()
    sw_add_test(tbx_quickdraw_window LABEL TBX X11
        SOURCES "${_tbxqd_dir}/tests/window_tests.cpp" "${_tbxqd_dir}/tests/qdfixture.cpp"
        DLLS TBX LINK vnclient tbxqdcore IMPORTS user32 gdi32 MODULES VNBase)
endif()
