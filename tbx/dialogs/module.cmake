# The Win32-free layer of dialogs: template reading, the kind and item-code
# tables, the 'DLOG' and 'DITL' data, item lists and the ParamText slots.
# Tested natively under the sanitizers and fuzzed.
set(tbxdlg_dir "${CMAKE_CURRENT_LIST_DIR}/format")
sw_add_pure(tbxdlgformat SOURCES
    "${tbxdlg_dir}/dlgtemplate.cpp" "${tbxdlg_dir}/paramtext.cpp" "${tbxdlg_dir}/itemlist.cpp" "${tbxdlg_dir}/dlghelp.cpp")
target_include_directories(tbxdlgformat PUBLIC "${tbxdlg_dir}" "${CMAKE_CURRENT_LIST_DIR}/..")
list(APPEND TBX_PURE_LIBS tbxdlgformat)
sw_add_test(tbx_dlgformat_tests PURE LABEL TBX
    SOURCES "${tbxdlg_dir}/tests/dlgtemplate_test.cpp" "${tbxdlg_dir}/tests/itemlist_test.cpp"
            "${tbxdlg_dir}/tests/dlghelp_test.cpp"
    LINK tbxdlgformat)
sw_add_fuzz(tbx_dlgtemplate_fuzz SOURCES "${CMAKE_CURRENT_LIST_DIR}/fuzz/dlgtemplate_fuzz.cpp"
    CORPUS "${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus" LINK tbxdlgformat)

# Dialog resources under Wine: a module carrying templates in TBX's
# conventions, and the base library beside the tests.
set(tbxdlg_tests "${CMAKE_CURRENT_LIST_DIR}/tests")
if(NOT STONEWYN_NATIVE_CHECK AND TARGET vnclient)
    sw_add_dll(TbxDlgTestModule SPEC "${tbxdlg_tests}/data/TbxDlgTestModule.spec"
        SOURCES "${tbxdlg_tests}/data/dlgmodule.cpp" RC "${tbxdlg_tests}/data/dlgtest.rc")
    sw_add_test(tbx_dialogs_resources LABEL TBX SOURCES "${tbxdlg_tests}/dlgresources_wine.cpp"
        DLLS TBX LINK tbxdlgformat vnclient IMPORTS user32 MODULES TbxDlgTestModule VNBase)
    # Dialogs run in the emulation: the program carries the templates.
    sw_add_test(tbx_dialogs_modal LABEL TBX SOURCES "${tbxdlg_tests}/dialogs_wine.cpp"
        RC "${tbxdlg_tests}/dialogs_tests.rc"
        DLLS TBX LINK tbxdlgformat vnclient IMPORTS user32 gdi32 advapi32 MODULES VNBase)
endif()
