# What `cmake --install` puts under the prefix, and the Debian package made
# from the same rules by `cpack -G DEB`:
#   bin/murla                      the program, alone
#   share/murla/                   its skeletons, found from bin/murla
#   share/man/man1/murla.1         the manual page
#   lib/cmake/murla/               the CMake package: murla::murla, murla_target()
#   bin/yacc                       with -DMURLA_INSTALL_YACC=ON: a link to murla,
#                                  which runs it in POSIX mode
# The Debian package never holds that link: it offers murla as the POSIX
# command through the alternatives system instead (cmake/debian/postinst and prerm).
install(TARGETS murla EXPORT murlaTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

option(MURLA_INSTALL_YACC "Install bin/yacc, a link to murla that runs it in POSIX mode" OFF)
# The link is made here and installed as it is.  It is the component
# "posix_link", which a plain install includes only with MURLA_INSTALL_YACC; it
# can always be installed on its own with `cmake --install <build>
# --component posix_link`.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/posix_link)
file(CREATE_LINK murla ${PROJECT_BINARY_DIR}/posix_link/yacc SYMBOLIC)
if(MURLA_INSTALL_YACC)
  set(murla_link_in_all "")
else()
  set(murla_link_in_all EXCLUDE_FROM_ALL)
endif()
install(FILES ${PROJECT_BINARY_DIR}/posix_link/yacc DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT posix_link ${murla_link_in_all})
install(FILES ${MURLA_SKELETON_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/murla)
install(FILES ${PROJECT_BINARY_DIR}/share/man/man1/murla.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(MURLA_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/murla)
install(EXPORT murlaTargets NAMESPACE murla:: DESTINATION ${MURLA_PACKAGE_DIR})
include(CMakePackageConfigHelpers)
# The program runs on the build machine, so the package fits a project of
# any architecture.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/murlaConfigVersion.cmake
  COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/murlaConfig.cmake
              ${PROJECT_SOURCE_DIR}/cmake/murla_target.cmake
              ${PROJECT_SOURCE_DIR}/cmake/murla_line_names.cmake
              ${PROJECT_SOURCE_DIR}/cmake/murla_mode_check.cmake
              ${PROJECT_BINARY_DIR}/murlaConfigVersion.cmake
        DESTINATION ${MURLA_PACKAGE_DIR})

if(PROJECT_IS_TOP_LEVEL)
  set(CPACK_PACKAGE_NAME murla)
  set(CPACK_PACKAGE_VENDOR "murla developers")
  set(CPACK_PACKAGE_CONTACT "murla developers")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "LALR(1) parser generator that writes C parsers")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # Everything but the POSIX command's link, which would take that command
  # from the alternatives system.
  set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};murla;Unspecified;/")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
      "${PROJECT_SOURCE_DIR}/cmake/debian/postinst;${PROJECT_SOURCE_DIR}/cmake/debian/prerm")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  include(CPack)
endif()
