# Cross-builds the Windows program on Debian with mingw-w64 (the posix thread
# model, so that std::thread works). Everything is linked statically, so
# kestrane.exe needs no DLL beside it. Tests built this way run under Wine.
#
# Libraries built for Windows (GoogleTest) are looked for below the folders
# in KESTRANE_WINDOWS_PREFIX as well as below the compiler's own root.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KESTRANE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KESTRANE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTRANE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTRANE_MINGW}-windres)

set(KESTRANE_WINDOWS_PREFIX "" CACHE PATH "Further install folders of Windows libraries")
set(CMAKE_FIND_ROOT_PATH /usr/${KESTRANE_MINGW} ${KESTRANE_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(KESTRANE_WINE NAMES wine wine64)
if(KESTRANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${KESTRANE_WINE})
endif()
