# The layers of the tree, lowest first, and the rules between them: code of a
# layer includes its own layer and those below it, nothing above; and of
# another library only the headers that library names public. A library
# compiles with two roots of the build tree: its own folder's root, a link
# to the folder with every header in it, and its layer's public root, which
# holds a link for each public header of the libraries of that layer and the
# layers below it, under the same path ("core/ase/Scene.h"). A wrong-way
# include, or one of another library's private header, is then not found.
# A library may link only libraries of its own layer and below (checked at
# configure time), so that no root above its own reaches it; and every
# header of a layer is compiled from these roots too, so that one that only
# code above includes is held to the rules as well. Tests, benchmarks and
# fuzzers include from the repository root.
set(KESTRANE_LAYERS core platform dialogs app)

# Made anew at each configuration: a header that stopped being public is
# gone from the public roots, and none is left behind by a renamed folder.
# The removal takes the links, never what they point to.
set(KESTRANE_ROOTS ${PROJECT_BINARY_DIR}/layers/roots)
file(REMOVE_RECURSE ${KESTRANE_ROOTS})
foreach(layer IN LISTS KESTRANE_LAYERS)
  file(MAKE_DIRECTORY ${KESTRANE_ROOTS}/public/${layer})
endforeach()

# The root that holds folder (core/ase) whole, by a link, in result.
function(kestrane_own_root folder result)
  string(REPLACE "/" "-" name ${folder})
  set(root ${KESTRANE_ROOTS}/own/${name})
  if(NOT EXISTS ${root}/${folder})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  set(${result} ${root} PARENT_SCOPE)
endfunction()

# kestrane_layer(TARGET LAYER): TARGET, a library or program of LAYER defined
# in the folder of the CMakeLists.txt that calls this, includes that
# folder's headers and the public headers of LAYER and the layers below.
function(kestrane_layer target layer)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  kestrane_own_root(${folder} own)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${own} ${KESTRANE_ROOTS}/public/${layer})
  else()
    target_include_directories(${target} PRIVATE ${own} ${KESTRANE_ROOTS}/public/${layer})
  endif()
  set_target_properties(${target} PROPERTIES KESTRANE_LAYER ${layer} KESTRANE_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY KESTRANE_FOLDERS ${folder})
endfunction()

# kestrane_public_headers(TARGET HEADERS...): the headers of TARGET's folder,
# named from that folder, that other libraries of its layer and of the
# layers above may include. A header not named is private to its folder:
# a new one stays a library's own until it is named here. Naming one that
# does not exist (renamed, moved) fails the configuration.
function(kestrane_public_headers target)
  get_target_property(layer ${target} KESTRANE_LAYER)
  if(NOT layer)
    message(FATAL_ERROR "kestrane_public_headers(${target}): call kestrane_layer(${target} ...) first")
  endif()
  get_target_property(folder ${target} KESTRANE_FOLDER)
  kestrane_layer_index(${layer} index)
  list(SUBLIST KESTRANE_LAYERS ${index} -1 seeing)
  foreach(header IN LISTS ARGN)
    set(path ${folder}/${header})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${path} OR IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${path})
      message(FATAL_ERROR "kestrane_public_headers(${target}): there is no header ${path}; name the public "
                          "headers of ${folder}/ as they are now, in ${folder}/CMakeLists.txt")
    endif()
    foreach(above IN LISTS seeing)
      set(link ${KESTRANE_ROOTS}/public/${above}/${path})
      get_filename_component(parent ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${link} SYMBOLIC)
    endforeach()
    set_property(GLOBAL APPEND PROPERTY KESTRANE_PUBLIC_HEADERS ${path})
  endforeach()
endfunction()

function(kestrane_layer_index layer result)
  list(FIND KESTRANE_LAYERS ${layer} index)
  set(${result} ${index} PARENT_SCOPE)
endfunction()

# The targets defined in folder and the folders below it that this build
# added, in result.
function(kestrane_targets_in folder result)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(below IN LISTS folders)
    kestrane_targets_in(${below} more)
    list(APPEND targets ${more})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

# Fails the configuration when a target of a layer's folder has no layer,
# includes from the repository root, or links a library of a layer above
# its own.
function(kestrane_check_layers)
  get_property(folders DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    file(RELATIVE_PATH layer ${PROJECT_SOURCE_DIR} ${folder})
    if(NOT layer IN_LIST KESTRANE_LAYERS)
      continue()
    endif()
    kestrane_layer_index(${layer} own)
    kestrane_targets_in(${folder} targets)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "UTILITY")
        continue()
      endif()
      get_target_property(target_layer ${target} KESTRANE_LAYER)
      if(NOT target_layer STREQUAL layer)
        message(FATAL_ERROR "${target} of ${layer}/ has no layer of its own: call kestrane_layer(${target} ${layer})")
      endif()
      set(links)
      set(includes)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${target} LINK_LIBRARIES)
        get_target_property(includes ${target} INCLUDE_DIRECTORIES)
      endif()
      get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
      get_target_property(interface_includes ${target} INTERFACE_INCLUDE_DIRECTORIES)
      if(PROJECT_SOURCE_DIR IN_LIST includes OR PROJECT_SOURCE_DIR IN_LIST interface_includes)
        message(FATAL_ERROR "${target} of ${layer}/ includes from the repository root, past its layer")
      endif()
      foreach(link IN LISTS links interface_links)
        if(NOT TARGET "${link}")
          continue()
        endif()
        get_target_property(other ${link} KESTRANE_LAYER)
        if(other)
          kestrane_layer_index(${other} index)
          if(index GREATER own)
            message(FATAL_ERROR "${target} (${layer}/) links ${link} (${other}/): a layer uses only those below it")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# The folder of the library that holds header_folder (platform/toolkit for
# platform/toolkit/qt), in result: the longest folder a library of this
# build is defined in that holds it.
function(kestrane_library_folder header_folder result)
  get_property(folders GLOBAL PROPERTY KESTRANE_FOLDERS)
  set(found)
  foreach(folder IN LISTS folders)
    string(LENGTH "${found}" found_length)
    string(LENGTH ${folder} length)
    if((header_folder STREQUAL folder OR header_folder MATCHES "^${folder}/") AND length GREATER found_length)
      set(found ${folder})
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "the headers of ${header_folder}/ lie in the folder of no library of this build")
  endif()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# kestrane_layer_headers(LAYER [EXCLUDE regex...] [LIBRARIES targets...]):
# every header of LAYER compiled as the layer's code sees it, one file for
# each folder and kind (a folder's headers go together, as its sources
# include them): the public headers from the layer's public root alone, so
# that a public header includes no private one; the private headers from
# their library's own root too. The files are compiled with the include
# folders and definitions of LIBRARIES: the outside libraries the headers
# use. EXCLUDE leaves out the headers of the other platform and of parts not
# built.
function(kestrane_layer_headers layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE;LIBRARIES")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${layer}/*.h)
  foreach(pattern IN LISTS arg_EXCLUDE)
    list(FILTER headers EXCLUDE REGEX "${pattern}")
  endforeach()
  get_property(public GLOBAL PROPERTY KESTRANE_PUBLIC_HEADERS)
  set(folders ${headers})
  list(TRANSFORM folders REPLACE "/[^/]+$" "")
  list(REMOVE_DUPLICATES folders)
  set(sources)
  foreach(folder IN LISTS folders)
    set(public_includes)
    set(private_includes)
    foreach(header IN LISTS headers)
      get_filename_component(header_folder ${header} DIRECTORY)
      if(NOT header_folder STREQUAL folder)
        continue()
      endif()
      if(header IN_LIST public)
        string(APPEND public_includes "#include \"${header}\"\n")
      else()
        string(APPEND private_includes "#include \"${header}\"\n")
      endif()
    endforeach()
    string(REPLACE "/" "-" name ${folder})
    if(public_includes)
      set(source ${PROJECT_BINARY_DIR}/layers/headers/${name}-public.cpp)
      file(CONFIGURE OUTPUT ${source} CONTENT "${public_includes}")
      list(APPEND sources ${source})
    endif()
    if(private_includes)
      set(source ${PROJECT_BINARY_DIR}/layers/headers/${name}.cpp)
      file(CONFIGURE OUTPUT ${source} CONTENT "${private_includes}")
      kestrane_library_folder(${folder} library_folder)
      kestrane_own_root(${library_folder} own)
      set_source_files_properties(${source} PROPERTIES INCLUDE_DIRECTORIES ${own})
      list(APPEND sources ${source})
    endif()
  endforeach()
  add_library(kestrane_${layer}_headers OBJECT ${sources})
  set_target_properties(kestrane_${layer}_headers PROPERTIES AUTOMOC OFF)
  target_include_directories(kestrane_${layer}_headers PRIVATE ${KESTRANE_ROOTS}/public/${layer})
  target_link_libraries(kestrane_${layer}_headers PRIVATE ${arg_LIBRARIES})
endfunction()
