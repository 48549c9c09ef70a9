# Keyboard and mouse input through a started emulation: the program needs
# its own strings and menu and the base library beside it.
if(NOT STONEWYN_NATIVE_CHECK)
    set(_tbx_input_links tbxcore)
    if(TARGET vnclient)
        list(APPEND _tbx_input_links vnclient)
    endif()
    sw_add_test(tbx_events_input LABEL TBX
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/input_tests.cpp
        RC ${CMAKE_CURRENT_LIST_DIR}/tests/input_tests.rc
        DLLS TBX LINK ${_tbx_input_links} IMPORTS user32 gdi32 advapi32
        MODULES VNBase)
endif()
