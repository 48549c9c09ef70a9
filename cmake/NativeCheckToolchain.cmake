# The native check build: Win32-free layers built with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, plus their fuzz targets.
find_program(CLANG clang REQUIRED)
find_program(CLANGXX clang++ REQUIRED)
set(CMAKE_C_COMPILER "${CLANG}")
set(CMAKE_CXX_COMPILER "${CLANGXX}")
set(SW_SANITIZE_FLAGS "-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer")
set(CMAKE_C_FLAGS_INIT "${SW_SANITIZE_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${SW_SANITIZE_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${SW_SANITIZE_FLAGS}")
