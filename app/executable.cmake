# The program and the start-up library it is made of. Included by the top
# CMake file after every subsystem folder, so that the reader and the user
# interface targets are known here.
if(TARGET kestrane_ase)
  add_library(kestrane_app
    app/CConvertorApp.cpp
    app/UnattendedConversion.cpp)
  target_include_directories(kestrane_app PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(kestrane_app PUBLIC kestrane_commandline kestrane_convert)

  add_executable(kestrane app/main.cpp)
  if(TARGET kestrane_ui)
    target_link_libraries(kestrane PRIVATE kestrane_app kestrane_ui)
  else()
    target_sources(kestrane PRIVATE app/NoWindowModes.cpp)
    target_link_libraries(kestrane PRIVATE kestrane_app kestrane_settings)
  endif()
endif()
