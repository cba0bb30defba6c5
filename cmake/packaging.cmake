# The Debian package: the app, its command-line tool and the desktop files, made by
# `cpack` in a configured build directory (scripts/build-deb.sh does it all).
# dpkg-shlibdeps reads the runtime libraries off the binaries, so Depends follows what
# was really linked; only the font, which nothing links, is named by hand.
set(KIVO_PACKAGE_MAINTAINER "KivoBrowser developers <kivobrowser@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kivobrowser)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KivoBrowser developers")
set(CPACK_PACKAGE_CONTACT "${KIVO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "phone-style web browser with many separate identities")
set(CPACK_PACKAGE_DESCRIPTION
    "KivoBrowser keeps many identities side by side, each with its own cookies,
local storage and user agent, and shows one at a time. It also recognises
Chinese shipping addresses copied to the clipboard, keeps an address book and
moves addresses into a shop's mobile site.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The build number doubles as the Debian revision: 0.1.0 build 1 is 0.1.0-1.
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KIVO_BUILD_NUMBER})
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/kivobrowser/KivoBrowser")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The whole interface is Chinese: without a CJK font every label is a row of boxes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk | fonts-wqy-zenhei")
# Identity names often carry emoji; without a colour emoji font they show as boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")

include(CPack)
