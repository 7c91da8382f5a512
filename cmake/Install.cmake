# Installing and packaging: the programs in bin/, assets and data in share/lumenfold/, the
# launcher entry, icons and AppStream metadata where desktops look for them, and the
# machine-readable copyright file with the notices of everything the game links or ships from
# others in share/doc/lumenfold/.
include(GNUInstallDirs)

set(LUMENFOLD_APP_ID org.lumenfold.Lumenfold)
set(LUMENFOLD_ICON_SVG ${PROJECT_SOURCE_DIR}/assets/icons/lumenfold.svg)
set(LUMENFOLD_ICON_SIZES 16 24 32 48 64 128 256 512)

set(icon_pngs)
foreach(size ${LUMENFOLD_ICON_SIZES})
  set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/${LUMENFOLD_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
    COMMAND lumenfold-icon ${LUMENFOLD_ICON_SVG} ${size} ${png}
    DEPENDS lumenfold-icon ${LUMENFOLD_ICON_SVG}
    VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(lumenfold_icons ALL DEPENDS ${icon_pngs})

install(TARGETS lumenfold lumenfold-solve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET lumenfold-scores)
  # The server replays daily runs with the worker beside it.
  install(TARGETS lumenfold-scores lumenfold-verify RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets ${PROJECT_SOURCE_DIR}/data
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lumenfold)
install(FILES ${LUMENFOLD_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${LUMENFOLD_APP_ID}.svg)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${LUMENFOLD_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${LUMENFOLD_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/licenses/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/licenses)

set(CPACK_PACKAGE_NAME lumenfold)
set(CPACK_PACKAGE_VENDOR "The Lumenfold developers")
set(CPACK_PACKAGE_CONTACT "The Lumenfold developers <games@lumenfold.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Puzzle game about a caribou family surviving the Arctic seasons")
set(CPACK_PACKAGE_INSTALL_DIRECTORY lumenfold)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies come from the libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Letters the game's own font lacks are drawn from these, found through fontconfig; libcurl is
# opened at the first web request rather than linked, so shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-droid-fallback, fonts-nanum, libcurl4")
include(CPack)
