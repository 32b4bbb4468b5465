# Installing Orbilo as a desktop program, and its Debian packages (packaging/Package.cmake).
#
#   cmake --install BUILD [--prefix /usr]    PREFIX/bin/orbilo, PREFIX/share/orbilo/{application.xml,
#                                            uis,assets}, the menu entry and the icons (XDG places),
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

set(orbilo_data_dir ${CMAKE_INSTALL_DATADIR}/orbilo)
if(TARGET orbilo)
  install(TARGETS orbilo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT orbilo)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/application.xml DESTINATION ${orbilo_data_dir} COMPONENT orbilo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/uis ${PROJECT_SOURCE_DIR}/assets DESTINATION ${orbilo_data_dir}
        COMPONENT orbilo PATTERN "README*" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/orbilo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT orbilo)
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
endif()

include(${PROJECT_SOURCE_DIR}/packaging/Package.cmake)
