// The game's wrappers over the stream table: each does nothing and answers 0 (or -1 for a
// track) while sound is off; the busy test also reads the sound request records.
#include "sound/bgm_streams.h"
#include "sound/sound_player.h"
#include "sound/sound_sets.h"

namespace {

constexpr uint16_t kStreamMask = 0xff;
constexpr int16_t kCreatedPlain = 1, kCreatedPanned = 2;

bool sound_on() { return GameSndPlayer.sound_on != 0; }

}  // namespace

extern "C" {

int SndStreamTrack(int n) {
  if (!sound_on() || BgmIsStreamActive(n) == 0) return -1;
  return BgmStreams[n].track;
}

// A freed record keeps its stream number, so it still decides (no).
int SndStreamBusy(int n) {
  if (!sound_on()) return 0;
  if (BgmIsStreamActive(n) != 0) return 1;
  for (const SndRequest& r : SndRequests) {
    if ((r.stream_pan & kStreamMask) != n) continue;
    return r.state == kCreatedPlain || r.state == kCreatedPanned ? 1 : 0;
  }
  return 0;
}

int SndStreamFade(int n, float target, float seconds) {
  if (sound_on()) BgmStreamFade(n, target, seconds);
  return 0;
}

int SndStreamStop(int n) {
  if (sound_on()) BgmStopStream(n);
  return 0;
}

int SndStreamStopAll(int all) {
  if (!sound_on()) return 0;
  if (all != 0) BgmStopStream(0);
  for (int n = 1; n < kBgmStreams; ++n) BgmStopStream(n);
  return 0;
}

void SndBgmSetPauseFlag(int32_t stream) {
  if (sound_on()) BgmSetWaitBit(stream);
}

void SndBgmClearPauseFlag(int32_t stream) {
  if (sound_on()) BgmClearWaitBit(stream);
}

}  // extern "C"
