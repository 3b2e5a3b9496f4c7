# The Windows installer: kestrane-VERSION-x64.msi at the top of the build
# folder, made by wixl (Debian package wixl) from kestrane.wxs beside this
# file, with the tables wixl cannot write added by msibuild (Debian package
# msitools, add-tables.cmake). Included by the top CMake file in a Windows
# build with the dialogs, after the programs' targets; without those tools
# there is no installer.
find_program(KESTRANE_WIXL wixl)
find_program(KESTRANE_MSIBUILD msibuild)
find_program(KESTRANE_MSIINFO msiinfo)
if(NOT KESTRANE_WIXL OR NOT KESTRANE_MSIBUILD OR NOT KESTRANE_MSIINFO)
  message(STATUS "Windows installer left out: no wixl, msibuild or msiinfo")
  return()
endif()

# A version's product code is the name-based UUID of the version in this
# namespace: every version gets its own, and every build of it the same.
set(KESTRANE_PRODUCT_CODE_NAMESPACE 11C5788C-F2FE-4277-A04C-8568D780AF73)

# kestrane_msi(TARGET FILE VERSION): the target TARGET makes FILE, the
# installer of this build's programs as version VERSION.
function(kestrane_msi target file version)
  string(UUID product_code NAMESPACE ${KESTRANE_PRODUCT_CODE_NAMESPACE} NAME ${version} TYPE SHA1 UPPER)
  set(source_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(icon ${KESTRANE_ART_DIR}/kestrane.ico)
  file(RELATIVE_PATH program_folder ${source_dir} ${PROJECT_BINARY_DIR})
  file(RELATIVE_PATH icon_file ${source_dir} ${icon})
  set(wixl_file ${file}.wixl)
  file(GLOB tables ${source_dir}/tables/*.idt)
  add_custom_command(OUTPUT ${file}
    COMMAND ${KESTRANE_WIXL} --arch x64 -o ${wixl_file}
            -D Version=${version} -D ProductCode=${product_code}
            -D ProgramFolder=${program_folder} -D IconFile=${icon_file}
            ${source_dir}/kestrane.wxs
    COMMAND ${CMAKE_COMMAND} -DMSIBUILD=${KESTRANE_MSIBUILD} -DMSIINFO=${KESTRANE_MSIINFO}
            -DWIXL_MSI=${wixl_file} -DMSI=${file} -DTABLES=${source_dir}/tables -P ${source_dir}/add-tables.cmake
    DEPENDS ${source_dir}/kestrane.wxs ${tables} ${source_dir}/add-tables.cmake
            ${icon} kestrane kestrane_console
    COMMENT "Making the installer ${file}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${file})
endfunction()

set(KESTRANE_MSI ${PROJECT_BINARY_DIR}/kestrane-${PROJECT_VERSION}-x64.msi)
kestrane_msi(kestrane_msi ${KESTRANE_MSI} ${PROJECT_VERSION})
