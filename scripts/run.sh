#!/usr/bin/env bash
# Installs the packages, builds everything and starts TalvokNative on the built game
# executable and a disc image (the user's own as the first argument, else the small
# synthetic test disc that the build makes), in a window when a display is reachable.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
if [ ! -x build/TalvokNative ]; then
  echo "TalvokNative is not part of this build yet: the build is complete, nothing to start."
  exit 0
fi
disc=${1:-build/game/talvok_test_disc.iso}
# On a desktop the game shows in its window; with no display it runs headless.
if [ -z "${TALVOK_WINDOW+set}" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  export TALVOK_WINDOW=1
fi
exec build/TalvokNative build/game/EBOOT.BIN "$disc"
