# Cross-compiles the product as 32-bit Windows programs and lets CTest run them under Wine.
# The posix thread-model compilers, for the product and the tests alike: GoogleTest needs their
# std::mutex and std::thread. Their runtime's one import that Windows XP lacks is answered inside
# the shipped programs (common/TickCount64.cpp); tests/audit checks what the programs import.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Through a wrapper: see scripts/wine-run.sh for why the output goes through a file.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
