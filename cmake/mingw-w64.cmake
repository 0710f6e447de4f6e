# Cross build for Windows x64 with Debian's mingw-w64 (posix threads, so the
# standard thread library works; linked statically, see VelmoraDefaults).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_OBJDUMP ${triple}-objdump)

# Libraries Debian ships only as sources are built once into this cache (scripts/build-mingw-deps.sh).
if(NOT DEFINED VELMORA_MINGW_DEPS)
  if(DEFINED ENV{VELMORA_MINGW_DEPS})
    set(VELMORA_MINGW_DEPS $ENV{VELMORA_MINGW_DEPS})
  else()
    set(VELMORA_MINGW_DEPS $ENV{HOME}/.cache/velmora/mingw)
  endif()
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${VELMORA_MINGW_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static zlib only: an import library would make programs need zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

# ctest (and any custom command running a built program) goes through wine64;
# Debian keeps wine64 outside PATH. wine-run.sh prepares the wine prefix.
find_program(VELMORA_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(VELMORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${VELMORA_WINE})
endif()
