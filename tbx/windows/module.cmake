# Window Manager tests: the program needs its strings, menu and 'WIND'
# resources and the base library beside it.  Dragging and growing need
# real mouse input and the save-under reads the screen, so that program
# runs under the X11 driver.
if(NOT STONEWYN_NATIVE_CHECK AND TARGET vnclient)
    set(_tbxwin_dir "${CMAKE_CURRENT_LIST_DIR}")
    sw_add_test(tbx_windows_manager LABEL TBX
        SOURCES "${_tbxwin_dir}/tests/manager_tests.cpp" "${_tbxwin_dir}/tests/winfixture.cpp"
        RC "${_tbxwin_dir}/tests/windows_tests.rc"
        DLLS TBX LINK vnclient IMPORTS user32 gdi32 advapi32 MODULES VNBase)
    sw_add_test(tbx_windows_screen LABEL TBX X11
        SOURCES "${_tbxwin_dir}/tests/tracking_tests.cpp" "${_tbxwin_dir}/tests/saveunder_tests.cpp"
                "${_tbxwin_dir}/tests/statictext_tests.cpp"
                "${_tbxwin_dir}/tests/winfixture.cpp"
        RC "${_tbxwin_dir}/tests/windows_tests.rc"
        DLLS TBX LINK vnclient IMPORTS user32 gdi32 advapi32 MODULES VNBase)
    foreach(_test tbx_windows_manager tbx_windows_screen)
        target_include_directories(${_test} PRIVATE "${_tbxwin_dir}/..")
    endforeach()
endif()
