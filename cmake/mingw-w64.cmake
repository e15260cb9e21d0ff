# Cross-compiles the parts without Qt for 64-bit Windows with Debian's mingw-w64, and runs
# the built programs (tests included) under Wine:
#   cmake -S . -B build/mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TALLOWIN_MINGW x86_64-w64-mingw32)

# The POSIX threads flavour: GoogleTest and std::thread need it.
find_program(CMAKE_C_COMPILER NAMES ${TALLOWIN_MINGW}-gcc-posix ${TALLOWIN_MINGW}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${TALLOWIN_MINGW}-g++-posix ${TALLOWIN_MINGW}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${TALLOWIN_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TALLOWIN_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtimes and zlib, so that Wine needs no DLL beside the programs.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
find_program(TALLOWIN_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TALLOWIN_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TALLOWIN_WINE64})
endif()
