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
