# The Win32-free layer of the toolbar and the status bar (command words,
# stored lists, placement, frame geometry, status texts), tested natively
# under the sanitizers; the readers of stored lists are fuzzed.
set(tbxbar_dir "${CMAKE_CURRENT_LIST_DIR}/format")
sw_add_pure(tbxbarformat SOURCES "${tbxbar_dir}/barformat.cpp")
target_include_directories(tbxbarformat PUBLIC "${tbxbar_dir}")
list(APPEND TBX_PURE_LIBS tbxbarformat)
sw_add_test(tbx_barformat_tests PURE LABEL TBX
    SOURCES "${tbxbar_dir}/tests/barformat_test.cpp" LINK tbxbarformat)
sw_add_fuzz(barformat_fuzz SOURCES "${CMAKE_CURRENT_LIST_DIR}/fuzz/barformat_fuzz.cpp"
    CORPUS "${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus" LINK tbxbarformat)

# The bars in a started emulation on the virtual display: the program
# needs its strings, menus, image strips and default button list.
if(NOT STONEWYN_NATIVE_CHECK)
    set(_tbx_bar_links tbxbarformat)
    if(TARGET vnclient)
        list(APPEND _tbx_bar_links vnclient)
    endif()
    sw_add_test(tbx_toolbar_bars X11 LABEL TBX
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/toolbar_tests.cpp
        RC ${CMAKE_CURRENT_LIST_DIR}/tests/toolbar_tests.rc
        DLLS TBX LINK ${_tbx_bar_links} IMPORTS user32 gdi32 advapi32 comctl32
        MODULES VNBase)
endif()
