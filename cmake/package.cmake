# The Debian package zov, made by CPack from the install rules (scripts/package.sh). Its
# dependencies come from dpkg-shlibdeps: Qt's xcb and offscreen platform plugins come with
# libqt6gui6. What ZOV needs at run time that no binary links is recommended below.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zov)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The ZOV developers")
set(CPACK_PACKAGE_CONTACT "${ZOV_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rename MP3 files from their tags, sort them into albums")
set(CPACK_PACKAGE_DESCRIPTION
    "ZOV is a desktop tool for large collections of MP3 files. It reads the ID3v1
and ID3v1.1 tag and the Lyrics3 v2.00 block at the end of each file, renames
files from their tags, builds tags from file and directory names, cleans up
file names and sorts files into artist and album directories. Every rename is
previewed first and can be undone from a journal on disk; an existing file is
never replaced. The interface and its help are in English and German.

The command-line companion zov-cli runs the same operations without a window,
on the same settings and journal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/stripnotes.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The file list's fixed-pitch font is DejaVu Sans Mono, which tells "l" from "1" (the shlibdeps
# dependencies are added to this one).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# xdg-open opens the file manager and the web browser; the Wayland plugin runs the window on a
# Wayland session without XWayland; Qt's translations give the German standard buttons of its
# message boxes. The player is any MPRIS player, Audacious the one tested.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "audacious")
include(CPack)
