# `make package`: a Debian package of the installed application, depending on the runtime packages
# of Debian 12 it loads.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zephra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sorvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Per-application sound desk for the desktop")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zephra)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sorvane <zephra@sorvane.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zephra.invalid/")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Each application you pick becomes a route with its own equalizer, gain and
 headphone correction, running through PipeWire.")
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS
  libqt6core6 libqt6gui6 libqt6qml6 libqt6quick6 libqt6quickcontrols2-6 libqt6dbus6 libqt6network6
  libqt6positioning6 libqt6keychain1
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates qml6-module-qtquick-shapes qml6-module-qtqml-workerscript
  qml6-module-qt5compat-graphicaleffects
  libpipewire-0.3-0 "pipewire (>= 0.3.65)" wireplumber
  libavformat59 libavcodec59 libswresample4 libavutil57 libfftw3-single3 libicu72 libssl3)
include(CPack)
