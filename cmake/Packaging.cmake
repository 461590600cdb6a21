# A .deb of the installed files (scripts/package.sh), the GNOME Shell extension among them
# (system-wide, in the format VELMORA_SHELL_EXTENSION_FORMAT names; see CMakeLists.txt). Its
# dependencies come from dpkg-shlibdeps, so they name exactly the libraries the program links
# against, at the versions it was built with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Orrinvale)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keep sensitive windows off the screen while you record or share it")
set(CPACK_PACKAGE_DESCRIPTION
  "Velmora keeps the windows of the applications you choose minimised while its Guard is on,\nso they never show up in a screen recording or a shared screen.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orrinvale")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
