# Helpers for the kinds of module the system is made of.
#
# Winelib build (the default):
#   sw_add_static(NAME SOURCES ... [LINK ...])            static library compiled into deliverables
#   sw_add_pure(NAME SOURCES ... [LINK ...])              Win32-free static library; also in the native check build
#   sw_add_dll(NAME SOURCES ... SPEC f... [RC ...] [LINK ...] [DLLS ...] [IMPORTS ...])
#                                                         bin/NAME.dll, loadable by LoadLibrary("NAME")
#   sw_add_program(NAME SOURCES ... [GUI] [RC ...] [LINK ...] [DLLS ...] [IMPORTS ...])
#                                                         bin/NAME.exe launcher and bin/NAME.exe.so
#   sw_add_addon(NAME EXTENSION apx SOURCES ... SPEC f [RC ...] ...)
#                                                         bin/NAME.apx (or .gdx, .rex, .3dx)
#   sw_add_test(NAME LABEL deliverable SOURCES ... [PURE] [X11] [DESKTOP] [LINK ...] [DLLS ...] [IMPORTS ...] [MODULES ...])
#                                                         GoogleTest program in bin/, run through Wine;
#                                                         PURE also builds it natively with sanitizers
#                                                         (tests named native.*); X11 runs it on a
#                                                         virtual display with Wine's X11 driver;
#                                                         DESKTOP runs each of its tests alone in a
#                                                         desktop slot (own prefix, wineserver and
#                                                         display), for tests that drive activation,
#                                                         focus, the cursor or the clipboard.  X11 and
#                                                         DLLS TBX (the emulation) imply DESKTOP.
#   sw_add_fuzz(NAME SOURCES ... CORPUS dir [LINK ...])   libFuzzer target (native check build only)
#
# LINK names CMake static libraries, DLLS names our own DLLs to import by
# name (through their import libraries), IMPORTS names Wine's DLLs
# (user32, gdi32, ...), MODULES names modules that the test loads at run
# time and so must be built first.

set(SW_BIN_DIR "${CMAKE_BINARY_DIR}/bin")
set(SW_LIB_DIR "${CMAKE_BINARY_DIR}/lib")
file(MAKE_DIRECTORY "${SW_BIN_DIR}" "${SW_LIB_DIR}")

set(SW_GTEST_LIBS
    /usr/lib/x86_64-linux-gnu/libgmock.a
    /usr/lib/x86_64-linux-gnu/libgtest.a
    pthread)

# Test sources see Wine's headers but not the Windows target macros, so that
# GoogleTest and the C++ library take their Unix paths.
set(SW_TEST_UNDEFS
    -U_WIN32 -U_WIN64 -UWIN32 -UWIN64 -U__WIN32 -U__WIN32__ -U__WIN64
    -U__WIN64__ -U__WINNT -U__WINNT__)

set(SW_TEST_TIMEOUT 120)

function(_sw_common target)
    target_compile_features(${target} PRIVATE cxx_std_20)
    # GetProcAddress results are cast to their real types throughout.
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-cast-function-type)
endfunction()

# Compile .rc scripts with wrc and put the .res files on the link line.
function(_sw_resources target)
    foreach(rc IN LISTS ARGN)
        get_filename_component(rc_abs "${rc}" ABSOLUTE)
        get_filename_component(rc_dir "${rc_abs}" DIRECTORY)
        get_filename_component(rc_name "${rc}" NAME_WE)
        set(res "${CMAKE_CURRENT_BINARY_DIR}/${target}_${rc_name}.res")
        add_custom_command(
            OUTPUT "${res}"
            COMMAND "${SW_WRC}" -I "${rc_dir}" -I "${CMAKE_CURRENT_BINARY_DIR}"
                    -I /usr/include/wine/wine/windows -o "${res}" "${rc_abs}"
            DEPENDS "${rc_abs}"
            WORKING_DIRECTORY "${rc_dir}"
            COMMENT "Compiling resources ${rc}")
        set_source_files_properties("${res}" PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
        target_sources(${target} PRIVATE "${res}")
    endforeach()
endfunction()

# Link our own DLLs by import library and Wine's DLLs by name.
function(_sw_link target)
    cmake_parse_arguments(L "" "" "LINK;DLLS;IMPORTS" ${ARGN})
    if(L_LINK)
        target_link_libraries(${target} PRIVATE ${L_LINK})
    endif()
    foreach(dll IN LISTS L_DLLS)
        add_dependencies(${target} ${dll})
        target_link_libraries(${target} PRIVATE "${SW_LIB_DIR}/lib${dll}.a")
    endforeach()
    foreach(imp IN LISTS L_IMPORTS)
        target_link_libraries(${target} PRIVATE "-l${imp}")
    endforeach()
endfunction()

function(sw_add_pure name)
    cmake_parse_arguments(A "" "" "SOURCES;LINK" ${ARGN})
    add_library(${name} STATIC ${A_SOURCES})
    _sw_common(${name})
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    if(A_LINK)
        target_link_libraries(${name} PUBLIC ${A_LINK})
    endif()
    # The fuzz targets exercise these libraries: without coverage counters
    # in them libFuzzer would only see its own harness.
    if(STONEWYN_NATIVE_CHECK)
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()

function(sw_add_static name)
    if(STONEWYN_NATIVE_CHECK)
        return()
    endif()
    cmake_parse_arguments(A "" "" "SOURCES;LINK" ${ARGN})
    add_library(${name} STATIC ${A_SOURCES})
    _sw_common(${name})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    if(A_LINK)
        target_link_libraries(${name} PUBLIC ${A_LINK})
    endif()
endfunction()

# A Winelib shared module: NAME.EXT.so in lib/, copied to bin/NAME.EXT where
# Wine loads it as a built-in module found beside the program.
# A module's exports may be listed in several .spec files (one per area of a
# large library); they are joined into one.
function(_sw_spec name out)
    set(files "")
    foreach(f IN LISTS ARGN)
        get_filename_component(abs "${f}" ABSOLUTE)
        list(APPEND files "${abs}")
    endforeach()
    list(LENGTH files count)
    if(count EQUAL 1)
        set(${out} "${files}" PARENT_SCOPE)
        return()
    endif()
    set(joined "${CMAKE_CURRENT_BINARY_DIR}/${name}.spec")
    add_custom_command(OUTPUT "${joined}"
        COMMAND cat ${files} > "${joined}"
        DEPENDS ${files}
        COMMENT "Joining exports of ${name}")
    add_custom_target(${name}_spec DEPENDS "${joined}")
    set(${out} "${joined}" PARENT_SCOPE)
endfunction()

function(_sw_add_module name ext)
    cmake_parse_arguments(A "" "" "SPEC;SOURCES;RC;LINK;DLLS;IMPORTS" ${ARGN})
    if(NOT A_SPEC)
        message(FATAL_ERROR "${name}: a module needs a .spec file")
    endif()
    _sw_spec(${name} spec ${A_SPEC})
    add_library(${name} SHARED ${A_SOURCES})
    _sw_common(${name})
    # A module offers only what its export list names.  ELF symbols left
    # visible (C++ library templates among them) let other objects bind to
    # the module, and it then stays mapped after FreeLibrary: loaded again,
    # it would answer no exports.
    set_target_properties(${name} PROPERTIES C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
    set_target_properties(${name} PROPERTIES
        PREFIX "" SUFFIX ".${ext}.so"
        LIBRARY_OUTPUT_DIRECTORY "${SW_LIB_DIR}"
        LINK_DEPENDS "${spec}")
    target_link_options(${name} PRIVATE "${spec}")
    if(TARGET ${name}_spec)
        add_dependencies(${name} ${name}_spec)
    endif()
    _sw_resources(${name} ${A_RC})
    _sw_link(${name} LINK ${A_LINK} DLLS ${A_DLLS} IMPORTS ${A_IMPORTS})
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${name}>" "${SW_BIN_DIR}/${name}.${ext}")
    set_property(GLOBAL APPEND PROPERTY SW_MODULES "${name}.${ext}")
endfunction()

function(sw_add_dll name)
    if(STONEWYN_NATIVE_CHECK)
        return()
    endif()
    _sw_add_module(${name} dll ${ARGN})
    # Import library, so that other modules can link this one by name.
    cmake_parse_arguments(A "" "" "SPEC;SOURCES;RC;LINK;DLLS;IMPORTS" ${ARGN})
    _sw_spec(${name}_implib spec ${A_SPEC})
    set(implib "${SW_LIB_DIR}/lib${name}.a")
    add_custom_command(
        OUTPUT "${implib}"
        COMMAND "${SW_WINEBUILD}" -w -m64 --implib -F ${name}.dll -o "${implib}" --export "${spec}"
        DEPENDS "${spec}"
        COMMENT "Import library for ${name}.dll")
    add_custom_target(${name}_implib DEPENDS "${implib}")
    add_dependencies(${name} ${name}_implib)
endfunction()

function(sw_add_addon name)
    if(STONEWYN_NATIVE_CHECK)
        return()
    endif()
    cmake_parse_arguments(A "" "EXTENSION" "" ${ARGN})
    if(NOT A_EXTENSION MATCHES "^(apx|gdx|rex|3dx)$")
        message(FATAL_ERROR "${name}: add-on extension must be apx, gdx, rex or 3dx")
    endif()
    list(REMOVE_ITEM ARGN EXTENSION ${A_EXTENSION})
    _sw_add_module(${name} ${A_EXTENSION} ${ARGN})
endfunction()

function(sw_add_program name)
    if(STONEWYN_NATIVE_CHECK)
        return()
    endif()
    cmake_parse_arguments(A "GUI" "" "SOURCES;RC;LINK;DLLS;IMPORTS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    _sw_common(${name})
    set_target_properties(${name} PROPERTIES SUFFIX ".exe" RUNTIME_OUTPUT_DIRECTORY "${SW_BIN_DIR}")
    if(A_GUI)
        target_link_options(${name} PRIVATE -mwindows)
    else()
        target_link_options(${name} PRIVATE -mconsole)
    endif()
    _sw_resources(${name} ${A_RC})
    _sw_link(${name} LINK ${A_LINK} DLLS ${A_DLLS} IMPORTS ${A_IMPORTS})
    set_property(GLOBAL APPEND PROPERTY SW_MODULES "${name}.exe")
endfunction()

function(sw_add_test name)
    cmake_parse_arguments(A "PURE;X11;DESKTOP" "LABEL" "SOURCES;RC;LINK;DLLS;IMPORTS;MODULES" ${ARGN})
    if(STONEWYN_NATIVE_CHECK)
        if(NOT A_PURE)
            return()
        endif()
        add_executable(${name} ${A_SOURCES})
        _sw_common(${name})
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${SW_BIN_DIR}")
        target_link_libraries(${name} PRIVATE swtest ${A_LINK} ${SW_GTEST_LIBS})
        gtest_discover_tests(${name}
            DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
            TEST_PREFIX "native."
            PROPERTIES LABELS "${A_LABEL}" TIMEOUT ${SW_TEST_TIMEOUT})
        return()
    endif()
    add_executable(${name} ${A_SOURCES})
    _sw_common(${name})
    target_compile_options(${name} PRIVATE ${SW_TEST_UNDEFS})
    set_target_properties(${name} PROPERTIES
        SUFFIX ".exe"
        RUNTIME_OUTPUT_DIRECTORY "${SW_BIN_DIR}"
        CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run")
    target_link_options(${name} PRIVATE -mconsole)
    _sw_resources(${name} ${A_RC})
    _sw_link(${name} LINK swtest ${A_LINK} ${SW_GTEST_LIBS} DLLS ${A_DLLS}
             IMPORTS ${A_IMPORTS} user32 gdi32 advapi32)
    if(A_MODULES)
        add_dependencies(${name} ${A_MODULES})
    endif()
    set_property(GLOBAL APPEND PROPERTY SW_WINE_TESTS ${name})
    set(properties LABELS "${A_LABEL}" TIMEOUT ${SW_TEST_TIMEOUT})
    if(A_X11)
        list(APPEND properties ENVIRONMENT SW_WINE_DRIVER=x11)
    endif()
    # A test that drives the desktop gets one of the desktop slots that
    # CTest hands out (tools/wine/desktops).  A program that imports TBX
    # can start the emulation, whose windows take activation and focus.
    if(A_X11 OR A_DESKTOP OR "TBX" IN_LIST A_DLLS)
        list(APPEND properties RESOURCE_GROUPS desktop:1)
    endif()
    # The tests are listed when the program is linked, in parallel with the
    # rest of the build, not one program after another when CTest starts.
    gtest_discover_tests(${name}
        DISCOVERY_MODE POST_BUILD NO_PRETTY_VALUES
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${properties})
endfunction()

# A libFuzzer target, run briefly by the test suite over a scratch folder
# and its seed corpus (new inputs go to the scratch folder, never the tree).
# An input counts as a hang after 30 s: the suite runs beside a loaded
# machine, where an input that takes a second alone may take ten.
function(sw_add_fuzz name)
    if(NOT STONEWYN_NATIVE_CHECK)
        return()
    endif()
    cmake_parse_arguments(A "" "CORPUS" "SOURCES;LINK" ${ARGN})
    get_filename_component(corpus "${A_CORPUS}" ABSOLUTE)
    add_executable(${name} ${A_SOURCES})
    _sw_common(${name})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${SW_BIN_DIR}")
    target_link_libraries(${name} PRIVATE ${A_LINK})
    set(scratch "${CMAKE_BINARY_DIR}/fuzz-scratch/${name}")
    add_test(NAME fuzz.${name}
        COMMAND sh -c "mkdir -p '${scratch}' && exec '$<TARGET_FILE:${name}>' -max_total_time=${SW_FUZZ_SECONDS} -timeout=30 -rss_limit_mb=2048 -artifact_prefix='${scratch}/' '${scratch}' '${corpus}'")
    set_tests_properties(fuzz.${name} PROPERTIES LABELS "fuzz" TIMEOUT 300)
endfunction()

# A type library compiled by widl from an IDL file, for a module's .rc to
# include (the .tlb lands in the current binary folder, which the resource
# compiler searches):  sw_add_typelib(TARGET file.idl OUTPUT name.tlb)
function(sw_add_typelib name idl)
    if(STONEWYN_NATIVE_CHECK)
        return()
    endif()
    cmake_parse_arguments(A "" "OUTPUT" "" ${ARGN})
    find_program(SW_WIDL widl REQUIRED)
    get_filename_component(idl_abs "${idl}" ABSOLUTE)
    set(tlb "${CMAKE_CURRENT_BINARY_DIR}/${A_OUTPUT}")
    add_custom_command(
        OUTPUT "${tlb}"
        COMMAND "${SW_WIDL}" --win64 -t -I /usr/include/wine/wine/windows
                -L /usr/lib/x86_64-linux-gnu/wine/x86_64-windows -o "${tlb}" "${idl_abs}"
        DEPENDS "${idl_abs}"
        COMMENT "Compiling type library ${idl}")
    add_custom_target(${name} DEPENDS "${tlb}")
endfunction()
