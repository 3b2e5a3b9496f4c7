# What `cmake --install` puts under the prefix, and the Debian package made
# of it by CPack (`cpack -G DEB` in the build folder, see scripts/package.sh).
# Included by the top CMake file after the program's targets.
install(TARGETS kestrane RUNTIME DESTINATION bin)

configure_file(${CMAKE_CURRENT_LIST_DIR}/kestrane.1.in ${PROJECT_BINARY_DIR}/kestrane.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kestrane.1 DESTINATION share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/kestrane)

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
set(CPACK_PACKAGE_CONTACT "Kestrane developers")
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
include(CPack)
