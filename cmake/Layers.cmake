# The layers of the tree, lowest first, and the rule between them: code of a
# layer includes its own layer and those below it, nothing above. Each
# library of a layer includes from a root of the build tree that holds links
# to those folders alone (layers/platform/ holds core/ and platform/), so
# that a wrong-way include does not compile. A library may link only
# libraries of its own layer and below (checked at configure time), so that
# no root above its own reaches it; and every header of a layer is compiled
# from the layer's root too, so that one that only code above includes is
# held to the rule as well. Tests, benchmarks and fuzzers include from the
# repository root.
set(KESTRANE_LAYERS core platform dialogs app)

set(visible)
foreach(layer IN LISTS KESTRANE_LAYERS)
  list(APPEND visible ${layer})
  set(root ${PROJECT_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS visible)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  set(KESTRANE_LAYER_ROOT_${layer} ${root})
endforeach()

# kestrane_layer(TARGET LAYER): TARGET, a library or program of LAYER's
# folder, and whatever links it include from LAYER's root.
function(kestrane_layer target layer)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${KESTRANE_LAYER_ROOT_${layer}})
  else()
    target_include_directories(${target} PUBLIC ${KESTRANE_LAYER_ROOT_${layer}})
  endif()
  set_property(TARGET ${target} PROPERTY KESTRANE_LAYER ${layer})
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

# kestrane_layer_headers(LAYER [EXCLUDE regex...] [LIBRARIES targets...]):
# every header of LAYER included from LAYER's root, one file for each folder
# (a folder's headers go together, as its sources include them), compiled
# with the include folders and definitions of LIBRARIES: the outside
# libraries the headers use. EXCLUDE leaves out the headers of the other
# platform and of parts not built.
function(kestrane_layer_headers layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE;LIBRARIES")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${layer}/*.h)
  foreach(pattern IN LISTS arg_EXCLUDE)
    list(FILTER headers EXCLUDE REGEX "${pattern}")
  endforeach()
  set(folders ${headers})
  list(TRANSFORM folders REPLACE "/[^/]+$" "")
  list(REMOVE_DUPLICATES folders)
  set(sources)
  foreach(folder IN LISTS folders)
    set(includes)
    foreach(header IN LISTS headers)
      get_filename_component(header_folder ${header} DIRECTORY)
      if(header_folder STREQUAL folder)
        string(APPEND includes "#include \"${header}\"\n")
      endif()
    endforeach()
    string(REPLACE "/" "-" name ${folder})
    set(source ${PROJECT_BINARY_DIR}/layers/headers/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "${includes}")
    list(APPEND sources ${source})
  endforeach()
  add_library(kestrane_${layer}_headers OBJECT ${sources})
  set_target_properties(kestrane_${layer}_headers PROPERTIES AUTOMOC OFF)
  target_include_directories(kestrane_${layer}_headers PRIVATE ${KESTRANE_LAYER_ROOT_${layer}})
  target_link_libraries(kestrane_${layer}_headers PRIVATE ${arg_LIBRARIES})
endfunction()
