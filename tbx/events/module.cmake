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

# Documents from the command line and dropped on the frame, through a
# started emulation (the program carries its strings and menu).
if(NOT STONEWYN_NATIVE_CHECK AND TARGET vnclient)
    sw_add_test(tbx_events_documents LABEL TBX
        SOURCES "${CMAKE_CURRENT_LIST_DIR}/tests/documents_emulation.cpp"
        RC "${CMAKE_CURRENT_LIST_DIR}/tests/documents_emulation.rc"
        DLLS TBX LINK vnclient IMPORTS user32 gdi32 advapi32 shell32 ole32 MODULES VNBase)
    target_include_directories(tbx_events_documents PRIVATE "${CMAKE_CURRENT_LIST_DIR}/..")
endif()

# Dead keys need real keys on an X display with a French keyboard map:
# Wine composes them in the X input method.
if(NOT STONEWYN_NATIVE_CHECK)
    sw_add_test(tbx_events_deadkeys LABEL TBX X11
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/deadkeys_tests.cpp
        RC ${CMAKE_CURRENT_LIST_DIR}/tests/input_tests.rc
        DLLS TBX LINK ${_tbx_input_links} IMPORTS user32 gdi32 advapi32
        MODULES VNBase)
endif()
