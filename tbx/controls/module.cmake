# Control Manager tests: the program needs its strings, a 'CNTL' resource
# and the base library beside it; the pop-up menu controls' program has
# resources of its own (the items' icon).
if(NOT STONEWYN_NATIVE_CHECK AND TARGET vnclient)
    set(_tbxctl_dir "${CMAKE_CURRENT_LIST_DIR}")
    foreach(_topic manager appearance popup)
        set(_tbxctl_rc controls_tests.rc)
        if(_topic STREQUAL "popup")
            set(_tbxctl_rc popup_tests.rc)
        endif()
        sw_add_test(tbx_controls_${_topic} LABEL TBX
            SOURCES "${_tbxctl_dir}/tests/${_topic}_tests.cpp" "${_tbxctl_dir}/tests/ctlfixture.cpp"
            RC "${_tbxctl_dir}/tests/${_tbxctl_rc}"
            DLLS TBX LINK vnclient IMPORTS user32 gdi32 advapi32 comctl32 MODULES VNBase)
        target_include_directories(tbx_controls_${_topic} PRIVATE "${_tbxctl_dir}/..")
    endforeach()
endif()
