# Start-up and event tests: the program needs strings, a menu and the base
# library beside it, so these tests are declared here rather than by the
# tests/*_test.cpp pattern of TBX's CMakeLists.
if(NOT STONEWYN_NATIVE_CHECK)
    set(_tbx_app_links tbxcore)
    if(TARGET vnclient)
        list(APPEND _tbx_app_links vnclient)
    endif()
    sw_add_test(tbx_app_startup LABEL TBX
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/startup_tests.cpp
        RC ${CMAKE_CURRENT_LIST_DIR}/tests/startup_tests.rc
        DLLS TBX LINK ${_tbx_app_links} IMPORTS user32 gdi32 advapi32 ole32
        MODULES VNBase)
endif()

# The floating-point fault repair decodes the faulting instruction with the
# crash report's decoder.
list(APPEND TBX_PURE_LIBS vnroot_decoder)
