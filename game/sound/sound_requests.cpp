// The sound request queue: 64 records filled by creation and adjusted in level, pan and
// volume; they are bookkeeping that the stream busy test reads, and stops free them.
#include "render3d/view/view_camera.h"
#include "sdk/sndp.h"
#include "sdk/string.h"
#include "sound/sound_manager.h"
#include "sound/sound_player.h"

SndRequest SndRequests[kSndRequests];

namespace {

// SndReqCreate sets only 1 or 2, the states the stream busy test counts as busy; SndReqStopBank
// frees only 4 and 5.
enum State : int16_t { kFree = 0, kPlain = 1, kPanned = 2, kHeld = 4, kHeldKind5 = 5 };

constexpr int kFixedKind = 4;
constexpr int kOverallKind = 5;
// High byte 0x40 is pan 64, the centre; low byte 0 is the stream.
constexpr uint16_t kCentreStreamZero = 0x4000;
constexpr float kScreenHalfWidth = 240.0f;
constexpr int16_t kMaxPan = 127;
constexpr float kMaxVolumeFactor = 2.0f;
constexpr float kVolumeScale = 8191.0f;
constexpr int kBankRelease = 60;

float clamp(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

}  // namespace

extern "C" {

// Answers 0 only while sound is off; with all records taken the request is dropped and the answer
// is still 1.
int SndReqCreate(int kind, int sound_id, int stream, int extra_word, int extra_byte, float level,
                 float pan) {
  if (GameSndPlayer.sound_on == 0) return 0;
  level = clamp(level, 0.0f, 1.0f);
  pan = clamp(pan, -1.0f, 1.0f);
  const int level7 = static_cast<int>(127.0f * level);
  // The halves scale differently so that the ends fit 0 to 127: -1 gives 0, 0 gives 64, 1 gives
  // 127, and 0.5 gives 95.
  const int pan7 = static_cast<int>(pan > 0.0f ? 64.0f + 63.0f * pan : 64.0f + 64.0f * pan);
  for (SndRequest& r : SndRequests) {
    if (r.state != kFree) continue;
    r.sound_id = static_cast<int16_t>(sound_id);
    if (stream == 0) {
      r.state = kPlain;
      r.stream_pan = kCentreStreamZero;
    } else {
      r.state = kPanned;
      // Pan 127 on stream 3 packs to 127 x 256 + 3 = 0x7f03.
      r.stream_pan = static_cast<uint16_t>(pan7 * 256 + (stream & 255));
    }
    r.kind = static_cast<uint16_t>(kind);
    r.level = static_cast<int16_t>(level7);
    r.extra_word = static_cast<int16_t>(extra_word);
    r.extra_byte = static_cast<uint16_t>(extra_byte & 255);
    return 1;
  }
  return 1;
}

SndRequest* SndReqSetVolume(SndRequest* record, float v) {
  // The largest factor, 2.0, gives 16382, which fits the 16-bit field.
  if (record != nullptr) record->volume = static_cast<int16_t>(kVolumeScale * clamp(v, 0.0f, kMaxVolumeFactor));
  return record;
}

SndRequest* SndReqSetPan(SndRequest* record, float p) {
  if (record == nullptr) return nullptr;
  const int pan = static_cast<int>(64.0f + 64.0f * clamp(p, -1.0f, 1.0f));
  // Full right comes to 64 + 64 = 128, one past the range, hence the cap.
  record->pan = static_cast<int16_t>(pan > kMaxPan ? kMaxPan : pan);
  return record;
}

SndRequest* SndReqSetPanFromPoint(SndRequest* record, const SdkVec3* point, float limit) {
  if (record == nullptr) return nullptr;
  float screen[4];
  ViewPointToScreen(screen, point);
  // Screen x 360 gives (360 - 240) / 240 = 0.5, or 0.3 when the limit is 0.3. The limit must not
  // be negative, as it serves as both bounds.
  return SndReqSetPan(record, clamp((screen[0] - kScreenHalfWidth) / kScreenHalfWidth, -limit, limit));
}

float SndKindLevel(float v, int kind) {
  if (GameSndPlayer.sound_on == 0) return v;
  if (kind == kFixedKind) return 1.0f;
  // Kind 3 has no volume setting and reads 4, so 0.25 x 4 leaves `v` to the mix levels alone.
  return 0.25f * static_cast<float>(SndGetVolumeSetting(kind)) * v * SndGetMixLevel(kind) *
         SndGetMixLevel(kOverallKind);
}

SndRequest* SndReqApplyLevel(SndRequest* record, float v) {
  if (record == nullptr) return nullptr;
  // Uses the kind stored in the record, so the record must be filled before this call.
  record->level = static_cast<int16_t>(127.0f * SndKindLevel(clamp(v, 0.0f, 1.0f), record->kind));
  return record;
}

void SndReqClearAll(void) {
  for (SndRequest& r : SndRequests) r.state = kFree;
}

void SndReqStopAll(int keep_kind5) {
  for (SndRequest& r : SndRequests) {
    // Records in state 1 stay. With `keep_kind5` set, state 5 stays too and the player's voices go
    // on sounding.
    if (r.state == kPanned || r.state == kHeld || (keep_kind5 == 0 && r.state == kHeldKind5)) r.state = kFree;
  }
  if (keep_kind5 == 0) sceSndpStopAllVoices();
}

void SndReqStopBank(int kind, int bank) {
  if (kind == 0) return;
  for (SndRequest& r : SndRequests) {
    // A sound id is bank x 256 + entry: 773 is entry 5 of bank 3.
    if ((r.state == kHeld || r.state == kHeldKind5) && r.sound_id / 256 == bank) r.state = kFree;
  }
  // The range test comes first because it guards the table index; `player_bank` is used only for a
  // loaded bank.
  if (bank >= 0 && bank < kSndSeBanks && (SndSeBanks[bank].flags & kSndBankLoaded) != 0)
    sceSndpStopBankVoices(SndSeBanks[bank].player_bank, kBankRelease);
}

}  // extern "C"
