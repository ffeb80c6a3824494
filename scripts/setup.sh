#!/usr/bin/env bash
# Installs every Debian package Lumivane needs to build, run and test.
# Only missing packages are installed, so a second run is quick.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libgl-dev
  libboost-dev
  libtinyxml-dev libtinyxml2-dev
  angelscript-dev libangelscript-addon2.35.1
  libcairo2-dev libpixman-1-dev
  libkissfft-dev
  libquazip1-qt6-dev
  libfontconfig-dev fonts-dejavu-core fonts-urw-base35 libasound2-dev
  libxkbcommon-dev libxkbcommon-x11-dev  # which key a character typed with Shift came from
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth iproute2 util-linux
  ola libola-dev  # DMX input through the OLA daemon
  clang libclang-rt-dev  # the fuzz build (scripts/build-fuzz.sh)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
