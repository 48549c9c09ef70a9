# Win32-free layer of TBX's start-up, event queue and Toolbox utilities:
# compiled into TBX and built natively with sanitizers for its tests and
# the fuzz target over the texts start-up reads.
sw_add_pure(tbxcore SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/pure/fpurepair.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pure/macstrings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pure/startup_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pure/textutil.cpp)
list(APPEND TBX_PURE_LIBS tbxcore)
sw_add_test(tbx_core_tests PURE LABEL TBX
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/pure/tests/core_test.cpp LINK tbxcore)
sw_add_test(tbx_textutil_tests PURE LABEL TBX
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/pure/tests/textutil_test.cpp LINK tbxcore)
sw_add_fuzz(tbx_startup_text_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/startup_text_fuzz.cpp
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus LINK tbxcore)

# Process, sound and string utilities: the program needs its own strings,
# a bitmap and string resources, and a small program to start.
if(NOT STONEWYN_NATIVE_CHECK)
    sw_add_program(TbxLaunchProbe SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/launch_probe.cpp)
    set(_tbx_utilities_links tbxcore)
    if(TARGET vnclient)
        list(APPEND _tbx_utilities_links vnclient)
    endif()
    sw_add_test(tbx_system_utilities LABEL TBX
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/utilities_tests.cpp
        RC ${CMAKE_CURRENT_LIST_DIR}/tests/utilities_tests.rc
        DLLS TBX LINK ${_tbx_utilities_links} IMPORTS user32 gdi32 advapi32 winmm
        MODULES VNBase TbxLaunchProbe)
endif()
