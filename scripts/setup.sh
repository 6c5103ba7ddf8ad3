#!/usr/bin/env bash
# Installs what building and testing need on a Debian machine, once. Needs root or sudo.
set -euo pipefail

packages=(
  cmake make g++ python3 googletest libgtest-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64
  binutils-mingw-w64-i686
  wine wine64 xvfb xdotool imagemagick x11-utils
  # The end-to-end tests read the cursor the X server shows through XFixes, the
  # clipboard's picture with xclip, and send a click as one request through XTest.
  libxfixes3 xclip libxtst6
  # The two-monitor display: Xorg with the dummy video driver, its outputs set with xrandr.
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  # Wine only recommends its fonts; without them it falls back to others with other metrics.
  fonts-wine fonts-liberation
  fp-utils libchm-bin tesseract-ocr tesseract-ocr-eng tesseract-ocr-rus
  # Release packages: zip archives, MSI installers and their tables, reading back the
  # version resource.
  zip unzip wixl msitools icoutils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
