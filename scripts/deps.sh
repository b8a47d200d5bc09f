#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. The one list of packages.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git lld
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  gcc-mipsel-linux-gnu g++-mipsel-linux-gnu binutils-mipsel-linux-gnu qemu-user
  xorriso
  zlib1g-dev
  libpng-dev
  libxxhash-dev
  nlohmann-json3-dev libtinyobjloader-dev libtinygltf-dev
  libsquish-dev libstb-dev
  libsdl2-dev
  libhidapi-dev
  libavcodec-dev
  ffmpeg
  libvorbis-dev
  python3
  libssl-dev
  libpq-dev postgresql
  xvfb
  xdotool
  libx11-dev libxcb1-dev
  libfreetype-dev libfontconfig-dev libharfbuzz-dev
  libvulkan-dev glslc mesa-vulkan-drivers vulkan-validationlayers
  fonts-dejavu-core fonts-liberation fonts-noto-cjk
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
