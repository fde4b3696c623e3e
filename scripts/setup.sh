#!/usr/bin/env bash
# Installs what the build, the tests and the program need (Debian packages;
# the virtual X server, xdotool and ImageMagick for the headless run of
# scripts/run.sh) and the Chinese UTF-8 locale that the narrow text
# conversions use.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev
  libqt6opengl6-dev libglu1-mesa-dev libgl1-mesa-dri libegl-mesa0 xauth
  libzip-dev libpugixml-dev nlohmann-json3-dev libboost-dev
  fonts-noto-cjk fontconfig
  locales
  xvfb xdotool imagemagick python3
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
  if [ -f /etc/locale.gen ]; then
    $SUDO sed -i 's/^# *\(zh_CN.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null || true
fi
