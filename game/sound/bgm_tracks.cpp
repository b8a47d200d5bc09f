// The music tracks that scripts pick at random without repeating (5 to 21), and the queries of
// stream 0 built on the pick.
#include "core/base/game_rand.h"
#include "sdk/string.h"
#include "sound/bgm_streams.h"

uint8_t BgmPickUsed[kBgmPickTracks];

namespace {

bool all_used() {
  for (uint8_t used : BgmPickUsed) {
    if (used == 0) return false;
  }
  return true;
}

}  // namespace

extern "C" {

int BgmPickTrack(void) {
  if (all_used()) BgmResetPicks();
  int index = game_rand_range(0, kBgmPickTracks);
  while (BgmPickUsed[index] != 0) index = game_rand_range(0, kBgmPickTracks);
  BgmPickUsed[index] = 1;
  return kBgmFirstTrack + index;
}

void BgmResetPicks(void) { memset(BgmPickUsed, 0, sizeof BgmPickUsed); }

int BgmTrackIsNotPicked(void) {
  const int track = SndStreamTrack(0);
  return track >= 0 && (track < kBgmFirstTrack || track >= kBgmFirstTrack + kBgmPickTracks) ? 1 : 0;
}

int BgmMusicIdle(void) { return SndStreamBusy(0) == 0 || BgmStreamLoops(0) != 0 ? 1 : 0; }

}  // extern "C"
