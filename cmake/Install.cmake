# What `cmake --install` puts under the prefix, and the .deb that CPack makes of it.
include(GNUInstallDirs)

set(CITYBUS_RELEASE_DATE "2026-12-25")
set(CITYBUS_RELEASE_DATE_RFC "Fri, 25 Dec 2026 12:00:00 +0000")
set(CITYBUS_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(share ${CMAKE_BINARY_DIR}/share)

# The desktop entry starts the program by its name, as a menu finds it on PATH.
set(CITYBUS_EXEC citybus)
configure_file(${CMAKE_SOURCE_DIR}/packaging/citybus.desktop.in
  ${share}/applications/${CITYBUS_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/citybus.metainfo.xml.in
  ${share}/metainfo/${CITYBUS_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${share}/doc/changelog @ONLY)

# The icons are drawn by the game's own code at each size.
add_executable(write_icons ${CMAKE_SOURCE_DIR}/tools/write_icons.cpp)
target_link_libraries(write_icons PRIVATE cb_content)
set(icon_files)
foreach(s ${CITYBUS_ICON_SIZES})
  list(APPEND icon_files ${share}/icons/hicolor/${s}x${s}/apps/${CITYBUS_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND write_icons ${share}/icons/hicolor ${CITYBUS_APP_ID} ${CITYBUS_ICON_SIZES}
  DEPENDS write_icons COMMENT "Drawing the icons")

# The manual page is made from --help, and like the changelog kept compressed as Debian wants.
add_custom_command(OUTPUT ${share}/man/citybus.6.gz ${share}/doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DCITYBUS=$<TARGET_FILE:citybus> -DOUT=${share}/man/citybus.6
    -DVERSION=${PROJECT_VERSION} -DDATE=${CITYBUS_RELEASE_DATE} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMAND gzip -9nf ${share}/man/citybus.6
  COMMAND gzip -9nkf ${share}/doc/changelog
  DEPENDS citybus ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake ${share}/doc/changelog
  COMMENT "Writing the manual page")
add_custom_target(citybus_share ALL DEPENDS ${icon_files} ${share}/man/citybus.6.gz ${share}/doc/changelog.gz)

# Debian keeps games in /usr/games (the .deb is built with CITYBUS_INSTALL_BINDIR=games); a
# prefix of one's own (~/.local) wants bin/, which is on PATH.
set(CITYBUS_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Folder under the prefix for the program")
install(TARGETS citybus RUNTIME DESTINATION ${CITYBUS_INSTALL_BINDIR})
install(FILES ${share}/applications/${CITYBUS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${share}/metainfo/${CITYBUS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${share}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/citybus.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${CITYBUS_APP_ID}.svg)
install(FILES ${share}/man/citybus.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${share}/doc/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# --- the .deb -----------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME citybus)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The City Bus developers <contact@citybus.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "city bus-driving game")
set(CPACK_PACKAGE_DESCRIPTION "Drive a bus through a living city in forty levels over four seasons. Drive
to the stop, let the passengers board, take them to their drop-off and reach
the finish before the timer runs out. Coins buy more buses and fuel. Plays
with the keyboard, a gamepad, the mouse or touch.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://citybus.example/")
# The libraries it links come from dpkg-shlibdeps; GL is loaded at run time, and the
# interface's font is read from its Debian package's path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
