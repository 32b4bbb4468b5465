# The Debian packages (cpack -G DEB in the build folder, or packaging/build-deb):
#
#   orbilo_<version>_<arch>.deb          the program, its application folder, menu entry and icons
#   orbilo-server_<version>_<arch>.deb   the reference server and its systemd unit
#
# Library dependencies are worked out from the binaries (dpkg-shlibdeps); the rest are what the
# programs start or read at run time. Included from cmake/Install.cmake (ORBILO_APP_VERSION).
set(CPACK_PACKAGE_NAME orbilo)
set(CPACK_PACKAGE_VENDOR "Orbilo")
set(CPACK_PACKAGE_VERSION ${ORBILO_APP_VERSION})
set(CPACK_PACKAGE_CONTACT "Orbilo developers <developers@orbilo.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL orbilo server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orbilo.invalid/")

set(CPACK_DEBIAN_ORBILO_PACKAGE_NAME orbilo)
set(CPACK_DEBIAN_ORBILO_PACKAGE_SECTION education)
# The screens' Chinese texts need a CJK face (fontconfig finds it); the desktop's opener
# (xdg-open) hands a downloaded update to the package installer; the Secret Service keeps the
# quick-login passwords.
set(CPACK_DEBIAN_ORBILO_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei, fontconfig")
set(CPACK_DEBIAN_ORBILO_PACKAGE_RECOMMENDS "xdg-utils, gnome-keyring | kwalletmanager")
# The first line is the synopsis; the others stay within 80 columns.
string(CONCAT CPACK_DEBIAN_ORBILO_DESCRIPTION
    "Video courses for primary and secondary school pupils\n"
    "Orbilo shows a catalogue of video courses filtered by grade, subject and\n"
    "textbook version, plays their lessons with worked examples and after-class\n"
    "challenges, keeps a wrong-question notebook and downloads videos for later.\n"
    "Its interface is Chinese. The school's server is set for every user of the\n"
    "computer in /etc/xdg/orbilo/orbilo.conf.")
# The settings file stays as the school edited it through upgrades and removes.
set(CPACK_DEBIAN_ORBILO_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/conffiles)
set(CPACK_DEBIAN_ORBILO_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME orbilo-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
# Seeding the demo content makes its videos and pictures with ffmpeg and a CJK face.
# The service runs as the system user orbilo-server, which the package makes with adduser.
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser, ffmpeg, fontconfig, fonts-noto-cjk | fonts-wqy-microhei")
string(CONCAT CPACK_DEBIAN_SERVER_DESCRIPTION
    "Orbilo reference API server\n"
    "The HTTP server the Orbilo application talks to, with demo courses,\n"
    "accounts, the wrong-question notebook and signed releases for the\n"
    "application's self-update. Runs as the systemd service orbilo-server\n"
    "under a system user of its own, with its data in /var/lib/orbilo-server.")
# The system user and the data folder: made on install, kept on remove, deleted on purge;
# the service enabled, and started where systemd runs.
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/server/postinst
    ${PROJECT_SOURCE_DIR}/packaging/server/prerm ${PROJECT_SOURCE_DIR}/packaging/server/postrm)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
