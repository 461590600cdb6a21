# A .deb of the installed files (scripts/package.sh), the GNOME Shell extension among them
# (system-wide, in the format VELMORA_SHELL_EXTENSION_FORMAT names; see CMakeLists.txt). Its
# dependencies come from dpkg-shlibdeps, so they name exactly the libraries the program links
# against, at the versions it was built with, plus the one plugin it loads.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Orrinvale)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keep sensitive windows off the screen while you record or share it")
set(CPACK_PACKAGE_DESCRIPTION
  "Velmora keeps the windows of the applications you choose minimised while its Guard is on,\nso they never show up in a screen recording or a shared screen.")
# Debian's policy asks for a name and an address people can write to.
set(VELMORA_PACKAGE_MAINTAINER "Velmora developers <velmora@orrinvale.com>" CACHE STRING
  "The .deb's Maintainer: a name and an e-mail address")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_PACKAGE_MAINTAINER}")
# Every package carries its copyright notice where Debian's tools look for it.
include(GNUInstallDirs)
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as a plugin, so dpkg-shlibdeps cannot see it: Qt's SVG image plugin, without which the
# many applications whose icons exist only as SVG show the generic icon.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
