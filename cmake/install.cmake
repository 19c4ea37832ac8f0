# The installed layout (cmake --install build --prefix P, and the Debian
# package): the programs in P/bin; the program's own files in
# P/share/gensetlab (the device-screen pictures 图形/ with any subfolders,
# the example scenarios, the help document Help/, the translations); the
# desktop entry, the icons, the AppStream metadata, the manual pages and the
# package's documents where the desktop and Debian look for them. The
# program knows it runs installed from where its executable lies
# (store/data_folders.h), so the same tree works under any prefix.
# The build-time tools (gensetlab-artwork, gensetlab-help, gensetlab-icon)
# are not installed.

include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(GENSETLAB_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/gensetlab)
# The folder beside the built programs: a portable build's data root.
set(GENSETLAB_BUILT_ROOT ${PROJECT_BINARY_DIR}/src/app)

install(TARGETS gensetlab gensetlab-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY ${GENSETLAB_BUILT_ROOT}/图形 DESTINATION ${GENSETLAB_SHARE_DIR})
install(DIRECTORY ${GENSETLAB_BUILT_ROOT}/Help DESTINATION ${GENSETLAB_SHARE_DIR})
install(DIRECTORY ${GENSETLAB_BUILT_ROOT}/translations DESTINATION ${GENSETLAB_SHARE_DIR}
    FILES_MATCHING PATTERN "*.qm")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples DESTINATION ${GENSETLAB_SHARE_DIR}
    FILES_MATCHING PATTERN "*.scn")

install(FILES ${GENSETLAB_PACKAGING_DIR}/${GENSETLAB_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GENSETLAB_PACKAGING_DIR}/${GENSETLAB_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${GENSETLAB_PACKAGING_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${GENSETLAB_PACKAGING_DIR}/man/gensetlab.1.gz ${GENSETLAB_PACKAGING_DIR}/man/gensetlab-cli.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${GENSETLAB_PACKAGING_DIR}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/gensetlab)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME gensetlab)
