# VNBase's services besides the memory manager: debug channel, performance
# monitor, character sets, clock and timers, date and time, byte order and
# block operations, dynamic arrays and slot tables, and the report writer.

# Win32-free parts: character tables and text rules, byte order, the
# memory counters, file names, and the formatter of the debug channel.
sw_add_pure(vnbase_services_pure
    SOURCES byteorder.cpp charset_tables.cpp charsets_text.cpp debug_format.cpp
            perfmon_counters.cpp program_paths.cpp
    LINK vnclient_headers)

sw_add_static(vnbase_services
    SOURCES services.cpp debug_channel.cpp bugreport.cpp perfmon.cpp charsets.cpp clock.cpp
            timers.cpp datetime.cpp byteorder_table.cpp blocks.cpp arrays.cpp slottables.cpp
    LINK vnbase_services_pure vnclient_headers -ladvapi32 -luser32)

sw_add_test(vnbase_services_pure_tests PURE LABEL VNBase
    SOURCES tests/byteorder_test.cpp tests/charsets_text_test.cpp tests/debug_format_test.cpp
            tests/perfmon_counters_test.cpp tests/program_paths_test.cpp
    LINK vnbase_services_pure)

if(NOT STONEWYN_NATIVE_CHECK)
    set(vnbase_service_test_link vnbase_services vnbase_core)
    sw_add_test(vnbase_debug_tests LABEL VNBase
        SOURCES tests/debug_channel_test.cpp tests/bugreport_test.cpp tests/services_fixture.cpp
        LINK ${vnbase_service_test_link})
    sw_add_test(vnbase_charset_tests LABEL VNBase
        SOURCES tests/charsets_test.cpp tests/services_fixture.cpp
        LINK ${vnbase_service_test_link})
    sw_add_test(vnbase_time_tests LABEL VNBase
        SOURCES tests/clock_test.cpp tests/timers_test.cpp tests/datetime_test.cpp tests/services_fixture.cpp
        LINK ${vnbase_service_test_link})
    sw_add_test(vnbase_block_tests LABEL VNBase
        SOURCES tests/blocks_test.cpp tests/services_fixture.cpp
        LINK ${vnbase_service_test_link})
    sw_add_test(vnbase_array_tests LABEL VNBase
        SOURCES tests/arrays_test.cpp tests/slottables_test.cpp tests/services_fixture.cpp
        LINK ${vnbase_service_test_link})
    # Where PerfMon is looked for, with a stand-in library to find or plant.
    sw_add_dll(PerfMonStandin SPEC tests/perfmonstandin/PerfMonStandin.spec
        SOURCES tests/perfmonstandin/perfmonstandin.cpp)
    sw_add_test(vnbase_perfmon_tests LABEL VNBase
        SOURCES tests/perfmon_search_test.cpp LINK ${vnbase_service_test_link} MODULES PerfMonStandin)
    # The tables as other deliverables see them: through the client and the library.
    sw_add_test(vnbase_service_slot_tests LABEL VNBase
        SOURCES tests/service_slots_test.cpp LINK vnclient MODULES VNBase)
endif()

sw_add_fuzz(charsets_text_fuzz SOURCES fuzz/charsets_text_fuzz.cpp CORPUS fuzz/corpus/charsets_text
    LINK vnbase_services_pure)
