# The scene generator library, shared by the benchmarks and the differential
# tests; whichever of them is configured first defines it.
if(NOT TARGET kestrane_scenegen)
  add_library(kestrane_scenegen ${PROJECT_SOURCE_DIR}/bench/SceneGenerator.cpp)
  target_include_directories(kestrane_scenegen PUBLIC ${PROJECT_SOURCE_DIR})
endif()
