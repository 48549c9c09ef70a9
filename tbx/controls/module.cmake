# Control Manager tests: the program needs its strings, a 'CNTL' resource
# and the base library beside it.
if(NOT STONEWYN_NATIVE_CHECK AND TARGET vnclient)
    set(_tbxctl_dir "${CMAKE_CURRENT_LIST_DIR}")
    foreach(_topic manager appearance)
        sw_add_test(tbx_controls_${_topic} LABEL TBX
            SOURCES "${_tbxctl_dir}/tests/${_topic}_tests.cpp" "${_tbxctl_dir}/tests/ctlfixture.cpp"
            RC "${_tbxctl_dir}/tests/controls_tests.rc"
            DLLS TBX LINK vnclient IMPORTS user32 gdi32 advapi32 comctl32 MODULES VNBase)
        target_include_directories(tbx_controls_${_topic} PRIVATE "${_tbxctl_dir}/..")
    endforeach()
endif()
