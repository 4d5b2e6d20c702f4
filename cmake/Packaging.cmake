# make package: a .deb of what cmake --install puts in place, depending on Debian's runtime
# packages (the libraries found by dpkg-shlibdeps, plus the font the texts are drawn in).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME turfline)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Territory-capture arena game")
set(CPACK_PACKAGE_CONTACT "Turfline developers <dev@turfline.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, fontconfig")
include(CPack)
