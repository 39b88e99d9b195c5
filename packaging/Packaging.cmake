# Installing the game and packaging it for Debian (README.md, "Installing").
#
#   cmake --install build --prefix /opt/fistline      the game, its assets, the desktop entry
#   cd build && cpack                                 build/fistline_0.1.0_amd64.deb
#
# The binary finds its assets at <bin>/../${FISTLINE_ASSETS_INSTALL_DIR} (set in the top
# CMakeLists.txt), so any prefix works, and the package's /usr too.
include(GNUInstallDirs)

install(TARGETS fistline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${FISTLINE_ASSETS_INSTALL_DIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/fistline.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/fistline.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fistline)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Physics puzzle game: throw the fist, steer it, knock out every enemy")
set(CPACK_PACKAGE_DESCRIPTION "A single-player 2D physics puzzle game. Drag the joystick: the fist flies out on its
stretched arm, steered by the same drag, and comes back when it hits something. Knock out
every enemy of a stage with the launches you have.")
set(CPACK_PACKAGE_CONTACT "fistline developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the binary links come from dpkg-shlibdeps; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
include(CPack)
