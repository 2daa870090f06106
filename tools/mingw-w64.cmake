# Cross build for 64-bit Windows with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64-posix). Programs built with it run here under Wine, which
# is CMake's emulator for the tests.
#
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=tools/mingw-w64.cmake \
#         -DZANDOVAL_CORE_ONLY=ON -DZANDOVAL_GTEST_SOURCE_DIR=/usr/src/googletest
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZANDOVAL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZANDOVAL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZANDOVAL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZANDOVAL_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZANDOVAL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's runtime (libstdc++, libgcc, winpthread) goes into each
# executable, so a program needs no DLL of the compiler beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# Debian's wine64 package keeps its loader out of PATH.
find_program(ZANDOVAL_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(ZANDOVAL_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ZANDOVAL_WINE})
endif()
