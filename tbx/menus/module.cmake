# The Win32-free readers of menu descriptions (item text, resource titles,
# item attribute tables), tested natively under the sanitizers and fuzzed.
set(tbxmenu_dir "${CMAKE_CURRENT_LIST_DIR}/format")
sw_add_pure(tbxmenuformat SOURCES "${tbxmenu_dir}/menutext.cpp")
target_include_directories(tbxmenuformat PUBLIC "${tbxmenu_dir}")
list(APPEND TBX_PURE_LIBS tbxmenuformat)
sw_add_test(tbx_menuformat_tests PURE LABEL TBX
    SOURCES "${tbxmenu_dir}/tests/menutext_test.cpp" LINK tbxmenuformat)
sw_add_fuzz(menutext_fuzz SOURCES "${CMAKE_CURRENT_LIST_DIR}/fuzz/menutext_fuzz.cpp"
    CORPUS "${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus" LINK tbxmenuformat)

# The Menu Manager in a started emulation: the program needs its strings,
# menus in TBX's form and the base library beside it.
if(NOT STONEWYN_NATIVE_CHECK)
    set(_tbx_menu_links tbxmenuformat)
    if(TARGET vnclient)
        list(APPEND _tbx_menu_links vnclient)
    endif()
    sw_add_test(tbx_menus_manager LABEL TBX
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/menus_tests.cpp
        RC ${CMAKE_CURRENT_LIST_DIR}/tests/menus_tests.rc
        DLLS TBX LINK ${_tbx_menu_links} IMPORTS user32 gdi32 advapi32
        MODULES VNBase)
endif()

# The Appearance calls over real control windows, in the Control Manager's
# test fixture and program resources.
if(NOT STONEWYN_NATIVE_CHECK AND TARGET vnclient)
    set(_tbxctl_tests "${CMAKE_CURRENT_LIST_DIR}/../controls/tests")
    sw_add_test(tbx_menus_appearance LABEL TBX
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/appearance_tests.cpp "${_tbxctl_tests}/ctlfixture.cpp"
        RC "${_tbxctl_tests}/controls_tests.rc"
        DLLS TBX LINK vnclient IMPORTS user32 gdi32 advapi32 comctl32 MODULES VNBase)
    target_include_directories(tbx_menus_appearance PRIVATE "${_tbxctl_tests}" "${CMAKE_CURRENT_LIST_DIR}/..")
endif()

