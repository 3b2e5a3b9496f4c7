# What `cmake --install` puts under the prefix, and the Debian package made
# of it by CPack (`cpack -G DEB` in the build folder, see scripts/package.sh).
# Included by the top CMake file after the program's targets.
install(TARGETS kestrane RUNTIME DESTINATION bin)

set(KESTRANE_MAINTAINER "Kestrane developers <kestrane@orbisle.example>")

# The manual page and the changelog are installed compressed, as Debian's
# policy asks, with gzip -n so that the bytes do not depend on the build's
# time.
set(packaging_folder ${PROJECT_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kestrane.1.in ${packaging_folder}/kestrane.1 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${packaging_folder}/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${packaging_folder}/copyright @ONLY)
foreach(document IN ITEMS kestrane.1 changelog)
  add_custom_command(OUTPUT ${packaging_folder}/${document}.gz
    COMMAND gzip -9nkf ${document}
    DEPENDS ${packaging_folder}/${document}
    WORKING_DIRECTORY ${packaging_folder}
    VERBATIM)
  list(APPEND compressed_documents ${packaging_folder}/${document}.gz)
endforeach()
add_custom_target(kestrane_documents ALL DEPENDS ${compressed_documents})
install(FILES ${packaging_folder}/kestrane.1.gz DESTINATION share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${packaging_folder}/changelog.gz ${packaging_folder}/copyright
  DESTINATION share/doc/kestrane)

if(TARGET kestrane_dialogs)
  install(TARGETS kestrane_dialogs LIBRARY DESTINATION ${KESTRANE_MODULE_INSTALL_DIR})
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/kestrane.desktop DESTINATION share/applications)
  get_target_property(icon_sizes kestrane_resources DESKTOP_ICON_SIZES)
  get_target_property(icon_folder kestrane_resources DESKTOP_ICON_FOLDER)
  foreach(size IN LISTS icon_sizes)
    install(FILES ${icon_folder}/icon${size}.png
      DESTINATION share/icons/hicolor/${size}x${size}/apps
      RENAME kestrane.png)
  endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT ${KESTRANE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KESTRANE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converts 3ds Max ASCII scene files into Unreal T3D brushes")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Kestrane converts 3ds Max ASCII Scene Export files (.ase) into Unreal T3D\n"
  "brush text (.t3d): every triangle of every geometry object becomes one\n"
  "polygon of a single brush. It runs as a command-line converter or as a\n"
  "small dialog window.")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# CPack gives every package with a shared object below /usr/lib maintainer
# scripts that run ldconfig; the dialogs module is opened by its path and
# the package needs no scripts. Control files of those names, which do not
# exist, turn the generated ones off.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${packaging_folder}/no-scripts/postinst ${packaging_folder}/no-scripts/postrm)
include(CPack)
