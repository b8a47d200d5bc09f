#!/usr/bin/env bash
# Installs the packages, builds everything and starts TalvokNative on the built game
# executable and a disc image (the user's own as the first argument, else the small
# synthetic test disc that the build makes).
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
exec build/TalvokNative build/game/EBOOT.BIN "$disc"
