# Desktop integration and the Debian package. `cpack` in the build tree (or `cmake --build build
# --target package`) writes vantiro-programmer_<version>_<arch>.deb.

install(FILES ${CMAKE_CURRENT_LIST_DIR}/vantiro-programmer.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Not GNUInstallDirs' LIBDIR: udev looks in lib/udev/rules.d under /usr and /usr/local, never in
# a multiarch library folder.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/60-vantiro-qmv.rules
    DESTINATION lib/udev/rules.d)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantiro-programmer)
set(CPACK_PACKAGE_VENDOR "${VANTIRO_COMPANY}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Programmer for VANTIRO radio alarm transmitters")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Reads a VANTIRO transmitter's parameter memory through the QMV USB radio interface, edits it,\n"
    "keeps it as a .vantiro configuration file, writes it back and changes the radio ID code.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANTIRO_COMPANY}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found by no library scan: Qt loads its platform plugins at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_LIST_DIR}/debian/postinst
    ${CMAKE_CURRENT_LIST_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
