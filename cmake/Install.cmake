# Installing Orbilo as a desktop program, and its Debian packages (packaging/Package.cmake).
#
#   cmake --install BUILD [--prefix /usr]    PREFIX/bin/orbilo, PREFIX/share/orbilo/{application.xml,
#                                            uis,assets}, the menu entry, the icons and the AppStream
#                                            entry (XDG places), the settings file (/etc/xdg/orbilo for
#                                            /usr), manual pages, Debian's changelog and copyright,
#                                            PREFIX/bin/orbilo-server with its systemd unit
#   packaging/build-deb [BUILD]              orbilo_<version>_amd64.deb and orbilo-server_<version>_amd64.deb
#
# The program finds its application folder at ../share/orbilo beside its own bin folder, so any
# prefix works without a build-time path. Components: "orbilo" (the program) and "server".
include(GNUInstallDirs)
# Installing (and so cpack) takes what is built and builds nothing first: the packages need the
# two programs only (packaging/build-deb builds them), not every test and benchmark.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

# The version of the packages is the application's own (application.xml), the one its version
# check reports to the server.
file(READ ${PROJECT_SOURCE_DIR}/application.xml orbilo_descriptor)
string(REGEX MATCH "<versionNumber>[ \t]*([^< \t]+)[ \t]*</versionNumber>" orbilo_version_match "${orbilo_descriptor}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "application.xml has no versionNumber")
endif()
set(ORBILO_APP_VERSION ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/application.xml)

# Debian's documents of each package: the changelog (its first entry is this version) and
# the copyright, beside the manual pages; gzip -n keeps the files the same from build to build.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog orbilo_changelog_top LIMIT_COUNT 1)
if(NOT orbilo_changelog_top MATCHES "^orbilo \\(${ORBILO_APP_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with \"${orbilo_changelog_top}\": "
                      "its first entry must be version ${ORBILO_APP_VERSION} of application.xml")
endif()
set(orbilo_packaging_out ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${orbilo_packaging_out})
foreach(page changelog man/orbilo.1 man/orbilo-server.1)
  get_filename_component(page_name ${page} NAME)
  execute_process(COMMAND gzip -9nc INPUT_FILE ${PROJECT_SOURCE_DIR}/packaging/${page}
                  OUTPUT_FILE ${orbilo_packaging_out}/${page_name}.gz COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${page})
endforeach()
set(orbilo_packages orbilo)
if(TARGET orbilo-server)
  list(APPEND orbilo_packages orbilo-server)
endif()
foreach(package ${orbilo_packages})
  set(component orbilo)
  if(package STREQUAL "orbilo-server")
    set(component server)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${orbilo_packaging_out}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  install(FILES ${orbilo_packaging_out}/${package}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT ${component})
endforeach()

set(orbilo_data_dir ${CMAKE_INSTALL_DATADIR}/orbilo)
if(TARGET orbilo)
  install(TARGETS orbilo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT orbilo)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/application.xml DESTINATION ${orbilo_data_dir} COMPONENT orbilo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/uis ${PROJECT_SOURCE_DIR}/assets DESTINATION ${orbilo_data_dir}
        COMPONENT orbilo PATTERN "README*" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/orbilo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT orbilo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/com.orbilo.learning.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT orbilo)
# The commented settings file for every user of the computer: /etc/xdg/orbilo/orbilo.conf when
# installed under /usr (the package, where it is a conffile), PREFIX/etc/xdg/orbilo under any
# other prefix, so an install into a test prefix never writes the machine's /etc. Decided at
# install time, when the prefix is known (cpack installs with /usr and a DESTDIR).
install(CODE "
  set(orbilo_conf_dir \"\${CMAKE_INSTALL_PREFIX}/etc/xdg/orbilo\")
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(orbilo_conf_dir /etc/xdg/orbilo)
  endif()
  file(INSTALL DESTINATION \"\${orbilo_conf_dir}\" TYPE FILE FILES \"${PROJECT_SOURCE_DIR}/packaging/orbilo.conf\")
" COMPONENT orbilo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/orbilo-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME orbilo.png
          COMPONENT orbilo)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/orbilo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT orbilo)

if(TARGET orbilo-server)
  install(TARGETS orbilo-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
  # lib/systemd/system under the prefix: /usr/lib/systemd/system in the package.
  install(FILES ${PROJECT_SOURCE_DIR}/deploy/systemd/orbilo-server.service
          DESTINATION lib/systemd/system COMPONENT server)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/server.md
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbilo-server COMPONENT server)
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/publish-release
          DESTINATION ${CMAKE_INSTALL_DATADIR}/orbilo-server COMPONENT server)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/server/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME orbilo-server COMPONENT server)
endif()

include(${PROJECT_SOURCE_DIR}/packaging/Package.cmake)
