# The program and the start-up library it is made of. Included by the top
# CMake file after every subsystem folder, so that the reader and the user
# interface targets are known here.
if(TARGET kestrane_ase)
  add_library(kestrane_app
    app/CConvertorApp.cpp
    app/UnattendedConversion.cpp)
  target_include_directories(kestrane_app PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(kestrane_app PUBLIC kestrane_commandline kestrane_convert)

  # kestrane_program(TARGET): the program, with its window modes where the
  # user interface is built.
  function(kestrane_program target)
    add_executable(${target} app/main.cpp)
    if(TARGET kestrane_ui)
      target_link_libraries(${target} PRIVATE kestrane_app kestrane_ui)
    else()
      target_sources(${target} PRIVATE app/NoWindowModes.cpp)
      target_link_libraries(${target} PRIVATE kestrane_app kestrane_settings)
    endif()
  endfunction()

  kestrane_program(kestrane)
  if(WIN32)
    # Two programs from the same sources. kestrane.exe is a window program:
    # double-clicked, it shows no console. kestrane.com is a console
    # program: typing `kestrane` in cmd or PowerShell finds it before the
    # .exe, and the shell waits for it and shows what it prints.
    set_target_properties(kestrane PROPERTIES WIN32_EXECUTABLE ON)
    kestrane_program(kestrane_console)
    set_target_properties(kestrane_console PROPERTIES OUTPUT_NAME kestrane SUFFIX .com)
  endif()
endif()
