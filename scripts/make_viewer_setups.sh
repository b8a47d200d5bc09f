#!/usr/bin/env bash
# Makes the model viewer's two battle set-up files, data/viewer/viewer-setup.qrnr (two
# actors) and viewer-setup4.qrnr (four), from a versus battle begin of the game module on the
# built test disc: TalvokNative in developer mode saves the battle's set-up the moment the
# battle begins. For the four-actor file the third and fourth player entries get characters 3
# and 4 (the second pad's control) before the battle is chosen, so all four entries are filled.
# Usage: scripts/make_viewer_setups.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=data/viewer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The demo's versus: START on the title, down to VERSUS, then the first character, the first
# stage and READY confirmed; its battle begins near frame 409.
versus="3700-3900:START,4700-4900:DOWN,5700-5900:CIRCLE,6700-6900:CIRCLE,7700-7900:CIRCLE,8700-8900:CIRCLE"
# Player entries are 440 bytes from 0x08A4037C: the character at +8, the control at +340.
entries_3_and_4="100:08A406F4:3:0;100:08A408AC:4:0;100:08A40840:0:0;100:08A409F8:0:0"

snapshot() {
  local file=$1 pokes=$2
  env -i PATH="$PATH" HOME="$work" TALVOK_WINDOW=0 TALVOK_CLOCK_BASE=1262304000 \
    TALVOK_SETTINGS_FILE="$work/settings.cfg" TALVOK_MAX_DISPATCHES=190000 \
    TALVOK_DEV=1 TALVOK_DEV_REPLAYS=0 TALVOK_REPLAY_DIR="$work/replays" \
    TALVOK_INPUT_SCRIPT="$versus" TALVOK_DEV_REPLAY_POKE="$pokes" \
    TALVOK_DEV_REPLAY_SNAPSHOT="$work/$file" \
    "$build/TalvokNative" "$build/game/EBOOT.BIN" "$build/game/talvok_test_disc.iso" >"$work/$file.log" 2>&1 || true
  if [ ! -s "$work/$file" ]; then
    echo "no battle began for $file:" >&2
    tail -20 "$work/$file.log" >&2
    exit 1
  fi
  grep -F "[replay] battle begins:" "$work/$file.log"
  mkdir -p "$out"
  cp "$work/$file" "$out/$file"
}

snapshot viewer-setup.qrnr ""
snapshot viewer-setup4.qrnr "$entries_3_and_4"
