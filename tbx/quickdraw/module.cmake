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
    foreach(_topic drawing regions text devices caches)
        sw_add_test(tbx_quickdraw_${_topic} LABEL TBX
            SOURCES "${_tbxqd_dir}/tests/${_topic}_tests.cpp" "${_tbxqd_dir}/tests/qdfixture.cpp"
            DLLS TBX LINK vnclient tbxqdcore IMPORTS user32 gdi32 MODULES VNBase)
    endforeach()
    sw_add_test(tbx_quickdraw_window LABEL TBX X11
        SOURCES "${_tbxqd_dir}/tests/window_tests.cpp" "${_tbxqd_dir}/tests/qdfixture.cpp"
        DLLS TBX LINK vnclient tbxqdcore IMPORTS user32 gdi32 MODULES VNBase)

    # What QuickDraw does only on a palette screen runs on a private 8-bit
    # display: as sw_add_test, with that display's runner.
    set(_t tbx_quickdraw_palettedisplay)
    add_executable(${_t} "${_tbxqd_dir}/tests/palettedisplay_tests.cpp" "${_tbxqd_dir}/tests/qdfixture.cpp")
    _sw_common(${_t})
    target_compile_options(${_t} PRIVATE ${SW_TEST_UNDEFS})
    set_target_properties(${_t} PROPERTIES SUFFIX ".exe" RUNTIME_OUTPUT_DIRECTORY "${SW_BIN_DIR}"
        CROSSCOMPILING_EMULATOR "/bin/sh;${_tbxqd_dir}/tests/on8bitdisplay.sh;${CMAKE_SOURCE_DIR};${CMAKE_BINARY_DIR}")
    target_link_options(${_t} PRIVATE -mconsole)
    _sw_link(${_t} LINK swtest vnclient tbxqdcore ${SW_GTEST_LIBS} DLLS TBX IMPORTS user32 gdi32 advapi32)
    add_dependencies(${_t} VNBase)
    set_property(GLOBAL APPEND PROPERTY SW_WINE_TESTS ${_t})
    gtest_discover_tests(${_t} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES DISCOVERY_TIMEOUT 120
        PROPERTIES LABELS TBX TIMEOUT ${SW_TEST_TIMEOUT} RESOURCE_LOCK x11display8)
endif()

# TBX's QuickDraw against plain GDI, side by side; not a test.  Debian
# ships Google Benchmark as a shared library only.
sw_add_program(tbx_quickdraw_bench SOURCES "${_tbxqd_dir}/bench/drawing_bench.cpp"
    RC "${_tbxqd_dir}/bench/drawing_bench.rc"
    LINK vnclient tbxqdcore benchmark pthread DLLS TBX IMPORTS user32 gdi32)
if(TARGET tbx_quickdraw_bench)
    target_compile_options(tbx_quickdraw_bench PRIVATE ${SW_TEST_UNDEFS})
    add_dependencies(tbx_quickdraw_bench VNBase)
endif()
