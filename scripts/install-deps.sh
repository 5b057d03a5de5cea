#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every system package Zephra needs to build, test and run (Debian 12).
# Idempotent: packages already present are left alone. This is the only place that names packages.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format clang-tidy
  libpipewire-0.3-dev pipewire pipewire-bin wireplumber dbus pipewire-pulse pulseaudio-utils libpulse-dev
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  libfftw3-dev
  nlohmann-json3-dev
  libssl-dev
  libicu-dev
  zlib1g-dev
  libxcb1-dev
  qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtquick-shapes
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qttest
  qml6-module-qt5compat-graphicaleffects
  qt6-5compat-dev qt6-tools-dev qt6-l10n-tools
  qt6-positioning-dev qt6-svg-dev
  qtkeychain-qt6-dev gnome-keyring
  desktop-file-utils appstream
  at-spi2-core python3-pyatspi xvfb x11-utils xdotool
  dpkg-dev lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
