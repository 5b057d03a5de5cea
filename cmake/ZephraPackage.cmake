# SPDX-License-Identifier: GPL-3.0-or-later
# `make package`: a Debian package of the installed application. dpkg-shlibdeps derives the
# libraries the binary links; the Depends list below adds what it loads without linking (FFmpeg,
# QML modules, Qt plugins) and the audio server it talks to. scripts/check-package.sh checks the result.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zephra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sorvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Per-application sound desk for the desktop")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zephra)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first packaging of each upstream version: a Debian revision, so the changelog is Debian's.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sorvane <zephra@sorvane.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zephra.invalid/")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Each application you pick becomes a route with its own equalizer, gain and
 headphone correction, running through PipeWire.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# FFmpeg's libraries, which the player opens when the first audio file is opened: Debian names each
# package after its library's major version (libavformat59 for libavformat.so.59).
set(zephra_ffmpeg_packages)
foreach(library libavformat libavcodec libswresample libavutil)
  string(REGEX MATCH "^[0-9]+" major "${FFMPEG_${library}_VERSION}")
  if(NOT major)
    message(FATAL_ERROR "No version of ${library} to name its package by")
  endif()
  list(APPEND zephra_ffmpeg_packages ${library}${major})
endforeach()
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS
  ${zephra_ffmpeg_packages}
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates qml6-module-qtquick-shapes qml6-module-qtqml qml6-module-qtqml-workerscript
  qml6-module-qt5compat-graphicaleffects
  libqt6positioning6-plugins
  "pipewire (>= 0.3.65)" wireplumber)
# Wayland sessions show the window natively with it; X11 needs nothing more.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

# What Debian asks of every package: the copyright file and a compressed changelog.
file(READ ${PROJECT_SOURCE_DIR}/resources/com.sorvane.Zephra.metainfo.xml zephra_metainfo)
string(REGEX MATCH "<release version=\"${PROJECT_VERSION}\" date=\"([0-9-]+)\"" zephra_release "${zephra_metainfo}")
execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_1} 12:00"
  OUTPUT_VARIABLE ZEPHRA_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
  COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/debian/changelog.Debian
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian)
add_custom_target(zephra_debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
  DESTINATION share/doc/zephra)

include(CPack)
