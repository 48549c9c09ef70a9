# The Win32-free layer of printing: the print record and its stored form,
# the print preferences block, the dialogs' geometry and path fitting, the
# choice of a lower resolution.  Tested natively under the sanitizers; the
# preferences reader is fuzzed.
set(tbxprint_dir "${CMAKE_CURRENT_LIST_DIR}/format")
sw_add_pure(tbxprintformat SOURCES
    "${tbxprint_dir}/printrecord.cpp" "${tbxprint_dir}/prefsblock.cpp" "${tbxprint_dir}/printlayout.cpp")
target_include_directories(tbxprintformat PUBLIC "${tbxprint_dir}" "${CMAKE_CURRENT_LIST_DIR}/..")
list(APPEND TBX_PURE_LIBS tbxprintformat)
sw_add_test(tbx_printformat_tests PURE LABEL TBX
    SOURCES "${tbxprint_dir}/tests/printrecord_test.cpp" "${tbxprint_dir}/tests/prefsblock_test.cpp"
            "${tbxprint_dir}/tests/printlayout_test.cpp"
    LINK tbxprintformat)
sw_add_fuzz(tbx_printprefs_fuzz SOURCES "${CMAKE_CURRENT_LIST_DIR}/fuzz/printprefs_fuzz.cpp"
    CORPUS "${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus" LINK tbxprintformat)

# Printing in a started emulation, to a printer that the tests define in
# their own Wine prefix (Wine's PostScript driver writing to files).
if(NOT STONEWYN_NATIVE_CHECK AND TARGET vnclient)
    set(_tbxprint_tests "${CMAKE_CURRENT_LIST_DIR}/tests")
    sw_add_test(tbx_print_manager LABEL TBX
        SOURCES "${_tbxprint_tests}/printing_wine.cpp" "${_tbxprint_tests}/prefs_wine.cpp"
                "${_tbxprint_tests}/printfixture.cpp"
        RC "${_tbxprint_tests}/print_tests.rc"
        DLLS TBX LINK tbxprintformat vnclient IMPORTS user32 gdi32 advapi32 winspool comdlg32 MODULES VNBase)
    target_include_directories(tbx_print_manager PRIVATE "${_tbxprint_tests}")
endif()
