# The Win32-free layer of the Resource Manager: the resource-file format,
# its map, and the readers of module resource data.  Tested natively under
# the sanitizers and fuzzed.
set(tbxres_dir "${CMAKE_CURRENT_LIST_DIR}/format")
sw_add_pure(tbxresformat SOURCES
    "${tbxres_dir}/resmap.cpp" "${tbxres_dir}/resfile.cpp" "${tbxres_dir}/modres.cpp")
target_include_directories(tbxresformat PUBLIC "${tbxres_dir}")
list(APPEND TBX_PURE_LIBS tbxresformat)
sw_add_test(tbx_resformat_tests PURE LABEL TBX
    SOURCES "${tbxres_dir}/tests/resformat_test.cpp" LINK tbxresformat)
sw_add_fuzz(resfile_fuzz SOURCES "${CMAKE_CURRENT_LIST_DIR}/fuzz/resfile_fuzz.cpp"
    CORPUS "${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus" LINK tbxresformat)

# Resource chain and resource files under Wine, with a module that carries
# resources in TBX's conventions.
set(tbxres_tests "${CMAKE_CURRENT_LIST_DIR}/tests")
sw_add_dll(TbxResTestModule SPEC "${tbxres_tests}/data/TbxResTestModule.spec"
    SOURCES "${tbxres_tests}/data/restest.cpp" RC "${tbxres_tests}/data/restest.rc")
if(TARGET vnclient)
    sw_add_test(tbx_resources_chain LABEL TBX SOURCES "${tbxres_tests}/resourcechain_tests.cpp"
        RC "${tbxres_tests}/resourcechain_tests.rc" DLLS TBX LINK vnclient tbxresformat IMPORTS user32 MODULES TbxResTestModule VNBase)
endif()
