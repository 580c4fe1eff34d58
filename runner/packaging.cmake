# A Debian package of the installed layout: `cpack -G DEB` in a build configured with
# CMAKE_INSTALL_PREFIX=/usr. Shared-library dependencies come from dpkg-shlibdeps; what is loaded
# only at run time is invisible to it, so it is named: libmpv (the player loads it with the first
# stream), libsecret (QtKeychain loads it for the Secret Service), the QML modules and the icon
# font. test_package_dependencies fails when one the program loads is missing here.
set(CPACK_PACKAGE_NAME "tavrin-player")
set(CPACK_PACKAGE_VENDOR "Tavrin")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "IPTV player for live TV, movies and series")
set(CPACK_PACKAGE_DESCRIPTION
    "Tavrin Player signs the device in to the Tavrin service, which holds the
user's playlists (M3U links or Xtream Codes servers), and plays their live
channels, movies and series full screen, with zapping, a programme guide and
automatic recovery from stream failures.")
# Who answers for the package: its Maintainer field and the changelog's signature. Whoever
# builds packages for their own distribution sets their own (-DCPACK_PACKAGE_CONTACT=...).
set(CPACK_PACKAGE_CONTACT "Tavrin Player developers <player@tavrin.tv>"
    CACHE STRING "Maintainer of the Debian package: name <address>")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "video")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The application library lives in a private directory the programs find through their run path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/tavrin-player")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libmpv2, libsecret-1-0, qml6-module-qtqml, qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-templates, fonts-material-design-icons-iconfont")
# The program starts without these: with no keychain service it stops at its keychain error,
# text in scripts the default fonts lack falls back to other fonts, Qt's own messages stay in
# English, and WebP, TIFF or SVG artwork shows its placeholder.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gnome-keyring | kwalletmanager, fonts-noto-core, qt6-translations-l10n, qt6-image-formats-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "systemd")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian's policy documents: the copyright file, the changelog and the manual pages, the last
# two compressed the way lintian expects (gzip -9, without a name or a time stamp, so the
# package is reproducible). A new version needs its own changelog entry first.
set(TAVRIN_PACKAGE_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME}")
set(TAVRIN_PACKAGING_SOURCE "${CMAKE_CURRENT_LIST_DIR}/debian")
set(TAVRIN_PACKAGING_BINARY "${CMAKE_BINARY_DIR}/packaging")
# The Depends field as named here, for the test that holds it against what the program loads.
file(CONFIGURE OUTPUT "${TAVRIN_PACKAGING_BINARY}/depends"
    CONTENT "${CPACK_DEBIAN_PACKAGE_DEPENDS}\n")
file(STRINGS "${TAVRIN_PACKAGING_SOURCE}/changelog.in" changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^${CPACK_PACKAGE_NAME} \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "runner/debian/changelog.in has no entry for version ${PROJECT_VERSION}")
endif()
configure_file("${TAVRIN_PACKAGING_SOURCE}/changelog.in" "${TAVRIN_PACKAGING_BINARY}/changelog" @ONLY)
configure_file("${TAVRIN_PACKAGING_SOURCE}/tavrin-player.1" "${TAVRIN_PACKAGING_BINARY}/tavrin-player.1" COPYONLY)
configure_file("${TAVRIN_PACKAGING_SOURCE}/tavrin-announcement-check.8"
    "${TAVRIN_PACKAGING_BINARY}/tavrin-announcement-check.8" COPYONLY)
set(compressed "")
foreach(document changelog tavrin-player.1 tavrin-announcement-check.8)
    add_custom_command(
        OUTPUT "${TAVRIN_PACKAGING_BINARY}/${document}.gz"
        COMMAND gzip -9 -n -f -k "${TAVRIN_PACKAGING_BINARY}/${document}"
        DEPENDS "${TAVRIN_PACKAGING_BINARY}/${document}"
        VERBATIM)
    list(APPEND compressed "${TAVRIN_PACKAGING_BINARY}/${document}.gz")
endforeach()
add_custom_target(package_documents ALL DEPENDS ${compressed})
install(FILES "${TAVRIN_PACKAGING_SOURCE}/copyright" "${TAVRIN_PACKAGING_BINARY}/changelog.gz"
    DESTINATION "${TAVRIN_PACKAGE_DOCDIR}")
install(FILES "${TAVRIN_PACKAGING_BINARY}/tavrin-player.1.gz"
    DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${TAVRIN_PACKAGING_BINARY}/tavrin-announcement-check.8.gz"
    DESTINATION "${CMAKE_INSTALL_MANDIR}/man8")

include(CPack)
