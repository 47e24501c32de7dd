# Shared by the mingw-w64 toolchain files, which set KETRALUNE_MINGW_TRIPLET.
set(CMAKE_SYSTEM_NAME Windows)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${KETRALUNE_MINGW_TRIPLET})

# The -posix compilers: their libstdc++ has std::thread, std::mutex and the
# rest of the C++ threading library, which the -win32 ones lack.
set(CMAKE_C_COMPILER ${KETRALUNE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KETRALUNE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KETRALUNE_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KETRALUNE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libstdc++, libgcc and winpthread go into each executable, so it needs no DLL
# beyond those Windows itself has.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Tests run under wine; the launcher sets up the code page and quiet logs.
cmake_path(SET CMAKE_CROSSCOMPILING_EMULATOR NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
