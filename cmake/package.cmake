# The Debian package of the installed layout (cmake/install.cmake), made by
# scripts/package with CPack: gensetlab_<version>-<revision>_<arch>.deb.
# Its dependencies are those of the programs' shared libraries (found by
# dpkg-shlibdeps) and what the programs load at run time without linking
# it: the Qt SQL drivers, the fonts of the device screens and the desk, and
# Qt's own Chinese texts.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gensetlab)
set(CPACK_PACKAGE_VENDOR "The GensetLab developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching simulator of a power-system automation laboratory")
set(CPACK_PACKAGE_DESCRIPTION
"GensetLab simulates a small power-system automation laboratory for
teaching. Students start a generator set, bring it to speed and voltage
with a speed governor and an excitation regulator, let an automatic
synchronizer parallel it with a stiff grid, load it, inject line faults,
and record and replay what happened, on the same device screens and
operator desk as the hardware laboratory.

The package holds the desktop program gensetlab, the command line
gensetlab-cli that runs scenario scripts without a window, example
scenarios and the user's guide.")

set(CPACK_DEBIAN_PACKAGE_RELEASE ${GENSETLAB_PACKAGE_RELEASE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GENSETLAB_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, fonts-noto-cjk, fonts-arphic-ukai, fonts-arphic-uming, qt6-translations-l10n")
# Other platforms than X11 (Wayland), and the opening of the help document.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins, xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_SOURCE_GENERATOR "")

include(CPack)
