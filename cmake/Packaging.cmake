# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package of the program (scripts/package runs CPack with it). Its dependencies are
# read off the installed executable by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lintravo-pro)
set(CPACK_PACKAGE_VENDOR "Lintravo Pro developers")
set(CPACK_PACKAGE_CONTACT "Lintravo Pro developers <lintravo@vomra.jp>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Short URLs for affiliate links on your own PHP web hosting")
set(CPACK_PACKAGE_DESCRIPTION
  "Lintravo Pro installs a handful of server scripts on your rented PHP web hosting by FTP and\n\
drives them over HTTP: short URLs with a random or chosen string, ready-to-paste anchor and\n\
image tags, the server's list of links with access counts, link checks and hourly graphs.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://vomra.jp/lintravo/")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads these at run time, so dpkg-shlibdeps cannot see them: the platform plugins of the
# desktop and Qt's own Japanese dialog texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk")
include(CPack)
