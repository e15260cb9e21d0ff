# What a Linux desktop expects of an installed program, and the Debian package of it.
#
# The package is made by CPack's DEB generator from the same install rules that `cmake --install`
# follows: one Release build serves both, and dpkg-shlibdeps computes the runtime dependencies
# from the binaries. scripts/package builds it.

if(NOT (UNIX AND NOT APPLE))
    return()
endif()

set(TALLOWIN_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(TALLOWIN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tallowin-replay-manager)

# Man pages and the changelog go compressed, as Debian's policy has it (gzip -9n: no name or
# time stamp inside, so the bytes do not change from build to build).
function(tallowin_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND gzip -9nc ${source} > ${output}
        DEPENDS ${source}
        COMMENT "Compressing ${source}")
endfunction()
set(gzipped)
foreach(page tallowin-replay-manager.1 tallowin-rep-info.1)
    tallowin_gzip(${TALLOWIN_PACKAGING_DIR}/man/${page} ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
    list(APPEND gzipped ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
tallowin_gzip(${TALLOWIN_PACKAGING_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
list(APPEND gzipped ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/man)
add_custom_target(tallowin_packaging_files ALL DEPENDS ${gzipped})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${TALLOWIN_PACKAGING_DIR}/copyright
    DESTINATION ${TALLOWIN_DOC_DIR})

if(TALLOWIN_BUILD_GUI)
    install(FILES ${TALLOWIN_PACKAGING_DIR}/tallowin-replay-manager.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${TALLOWIN_PACKAGING_DIR}/org.example.tallowin.replay_manager.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${TALLOWIN_PACKAGING_DIR}/tallowin-replay-manager.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tallowin-replay-manager.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    foreach(size 16 22 24 32 48 64 128 256)
        install(FILES ${TALLOWIN_PACKAGING_DIR}/icons/tallowin-replay-manager-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME tallowin-replay-manager.png)
    endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallowin-replay-manager)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tallowin developers")
set(CPACK_PACKAGE_CONTACT "The Tallowin developers <tallowin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue of StarCraft and Brood War replays")
set(CPACK_PACKAGE_DESCRIPTION
    "Keeps, for each StarCraft or StarCraft: Brood War replay file, what its file
name does not say: game type, winners and losers with their races, length,
map, version, a rating and comments, most of it read from the replay. The
list can be sorted, filtered and searched, entries exchanged with friends,
moved replays found again, and the game started under Wine in one of several
installed versions. tallowin-rep-info prints the facts of replay files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/tallowin")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine, wine64")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
