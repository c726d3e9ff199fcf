# Desktop integration and the Debian package. `cpack` in the build tree (or `cmake --build build
# --target package`) writes vantiro-programmer_<version>_<arch>.deb.

install(FILES ${CMAKE_CURRENT_LIST_DIR}/vantiro-programmer.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The .vantiro file type (its icon is installed with the pictures) and the software-centre entry.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vantiro-programmer.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/invalid.qelt.vantiro_programmer.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Not GNUInstallDirs' LIBDIR: udev looks in lib/udev/rules.d under /usr and /usr/local, never in
# a multiarch library folder.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/60-vantiro-qmv.rules
    DESTINATION lib/udev/rules.d)

# What Debian asks of every package: the copyright, the changelog (its first entry names the
# project's version) and a manual page per program, compressed without name or time stamp so
# that the package builds the same every time.
set(VANTIRO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vantiro-programmer)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${VANTIRO_DOC_DIR})
set(gzipped)
foreach(name changelog vantiro-programmer.1 vantiro-cli.1 qmv-sim.1)
    set(copy ${CMAKE_BINARY_DIR}/packaging/${name})
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/${name} ${copy}
        COMMAND gzip -9nf ${copy}
        DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${name} VERBATIM)
    list(APPEND gzipped ${copy}.gz)
endforeach()
add_custom_target(vantiro_package_docs ALL DEPENDS ${gzipped})
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${VANTIRO_DOC_DIR})
install(FILES ${CMAKE_BINARY_DIR}/packaging/vantiro-programmer.1.gz ${CMAKE_BINARY_DIR}/packaging/vantiro-cli.1.gz
    ${CMAKE_BINARY_DIR}/packaging/qmv-sim.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantiro-programmer)
set(CPACK_PACKAGE_VENDOR "${VANTIRO_COMPANY}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Programmer for VANTIRO radio alarm transmitters")
# Lines of at most 80 characters, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Reads a VANTIRO transmitter's parameter memory through the QMV USB radio\n"
    "interface, edits it, keeps it as a .vantiro configuration file, writes it back\n"
    "and changes the transmitter's radio ID code. Includes qmv-sim, a simulated QMV.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANTIRO_COMPANY} <${VANTIRO_CONTACT}>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found by no library scan: Qt loads its platform plugins and its translations at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_LIST_DIR}/debian/postinst
    ${CMAKE_CURRENT_LIST_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
