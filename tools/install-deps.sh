#!/usr/bin/env bash
# Installs every Debian package the player, its tools and its tests need; does nothing when all are there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev            # libFuzzer targets
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev                         # window, events, keyboard, joystick, message boxes, audio device
  libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
  libvorbis-dev                       # Ogg Vorbis decoding and, for the demo game, encoding
  libfluidsynth-dev timgm6mb-soundfont
  libpng-dev                          # golden frames of the tests (never linked into the player)
  xvfb openbox libx11-dev libxfixes-dev libxtst-dev  # the full-screen tests on X servers of their own
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
