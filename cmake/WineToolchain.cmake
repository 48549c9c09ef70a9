# Every deliverable is a Winelib module: compile and link with Wine's
# compiler drivers, which add Wine's headers and import libraries.
find_program(WINEGCC winegcc REQUIRED)
find_program(WINEGXX wineg++ REQUIRED)
set(CMAKE_C_COMPILER "${WINEGCC}")
set(CMAKE_CXX_COMPILER "${WINEGXX}")
