# A Debian package of the installed layout: `cpack -G DEB` in a build configured with
# CMAKE_INSTALL_PREFIX=/usr. Shared-library dependencies come from dpkg-shlibdeps; the QML
# modules, the icon font and the keychain service are loaded at run time, so they are named.
set(CPACK_PACKAGE_NAME "tavrin-player")
set(CPACK_PACKAGE_VENDOR "Tavrin")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "IPTV player for live TV, movies and series")
set(CPACK_PACKAGE_DESCRIPTION
    "Tavrin Player signs the device in to the Tavrin service, which holds the
user's playlists (M3U links or Xtream Codes servers), and plays their live
channels, movies and series full screen, with zapping, a programme guide and
automatic recovery from stream failures.")
set(CPACK_PACKAGE_CONTACT "Tavrin Player maintainers <maintainers@tavrin.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "video")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The application library lives in a private directory the programs find through their run path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/tavrin-player")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-templates, qml6-module-qtqml-workerscript, fonts-material-design-icons-iconfont")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager, fonts-noto-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "systemd")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
