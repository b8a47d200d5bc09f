// The tracking rows and the per-side mode requests that choose among them: the larger
// request wins, request 6 is refined by the stage, and with no request the characters on
// stage decide.
#include "battle/battle_state.h"
#include "battle/char_info.h"
#include "core/base/pin.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_slots.h"
#include "render3d/view/cam_track.h"
#include "sdk/fatal.h"

GAME_PIN(CAM_TRACK_TABLE) CamTrackRow CamTrackTable[kCamTrackRows];

namespace {

constexpr int32_t kFourPlayerRow = 1, kStageRequest = 6;
constexpr uint32_t kSkippedStatus = 0x1000 | 0x8 | 0x60;
constexpr uint32_t kAllPlayersCount = 0x1;
constexpr int32_t kIgnoredActions[] = {0x120, 0x188, 0x187, 0x18A, 0x184, 0x182, 0x180, 0x13};
constexpr uint32_t kInfoBitTwo = 0x40000000;

bool four_players() { return (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0; }

// Only request 6 depends on the stage. Its replacements, 7 to 9, are larger, so they also outrank
// a plain request of up to 6 from the other side.
int32_t refine_by_stage(int32_t request) {
  if (request != kStageRequest) return request;
  switch (GameBattle.stage) {
    case 15:
      return 8;
    case 11:
    case 10:
      return 9;
    case 27:
    case 19:
    case 6:
    case 5:
    case 4:
    case 2:
      return 7;
    default:
      return kStageRequest;
  }
}

// A fighter in one of these actions has no say in the row while the action lasts.
bool ignored_action(int32_t action) {
  for (int32_t a : kIgnoredActions) {
    if (action == a) return true;
  }
  return false;
}

// The row the characters in play choose: character 81 row 4, else a fighter of class bit 1
// row 3, else one of bit 2 row 2, else 0.
int32_t row_by_characters() {
  // Marks are gathered over all slots before choosing, so slot order does not matter: characters
  // 74 and 56 together give bits 3, and bit 1 wins with row 3.
  bool marked = false;
  uint32_t bits = 0;
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    const FighterObject* f = ChrGetBySlot(slot);
    if (f == nullptr || !ChrInPlay(f) || (f->status[kFighterStatus532] & kSkippedStatus) != 0) continue;
    // Unless the round flag is set, only players 0 and 1 are counted.
    if ((GameBattle.round_flags & kAllPlayersCount) == 0 && f->player != 0 && f->player != 1) continue;
    if (ignored_action(f->action)) continue;
    switch (f->character) {
      case 74:
        bits |= 2;
        break;
      case 82:
      case 69:
      case 68:
      case 56:
        bits |= 1;
        break;
      case 81:
        marked = true;
        break;
      default:
        // Characters named in the cases above skip this class lookup; for the rest, the class and
        // the info word can each set bit 2.
        bits |= static_cast<uint32_t>(ChrGetPairClass(f)) & 0x3;
        if ((static_cast<uint32_t>(ProgCharInfoWord4(f->character)) & kInfoBitTwo) != 0) bits |= 2;
        break;
    }
  }
  if (marked) return 4;
  if ((bits & 1) != 0) return 3;
  if ((bits & 2) != 0) return 2;
  return 0;
}

}  // namespace

extern "C" {

// The row is checked on every read, because it indexes the table directly.
const CamTrackRow* CamTrackCurrent(void) {
  const int32_t row = GameCamera.track_row;
  if (row < 0 || row >= kCamTrackRows) sdk_fatal_message("camera row %d outside 0-14", static_cast<int>(row));
  return &CamTrackTable[row];
}

void CamRequestMode(int32_t side, int32_t request) {
  if (side != 0 && side != 1) sdk_fatal_message("camera side %d outside 0-1", static_cast<int>(side));
  if (request < 0 || request >= kCamTrackRows) {
    sdk_fatal_message("camera request %d outside 0-14", static_cast<int>(request));
  }
  // Four-player battles fix the row and leave the stored requests untouched.
  if (four_players()) {
    GameCamera.track_row = kFourPlayerRow;
    return;
  }
  GameCamera.requests[side] = refine_by_stage(request);
  // Each side's request is remembered, so the smaller one takes over later. On stage 4, request 6
  // from side 0 is stored as 7 and beats a 3 from side 1; once side 0 asks for 0, row 3 applies.
  // Only when both are 0 do the characters choose.
  const int32_t row = GameCamera.requests[0] > GameCamera.requests[1] ? GameCamera.requests[0] : GameCamera.requests[1];
  GameCamera.track_row = row != 0 ? row : row_by_characters();
}

// Both requests are overwritten before the first call, so that call does not weigh side 0 against
// an old request of side 1. With four players the calls set row 1; otherwise both requests are 0
// and the characters on stage decide.
void CamResetRequests(void) {
  const int32_t v = four_players() ? 1 : 0;
  GameCamera.requests[0] = v;
  GameCamera.requests[1] = v;
  CamRequestMode(0, v);
  CamRequestMode(1, v);
  GameCamera.requests[0] = v;
  GameCamera.requests[1] = v;
}

}  // extern "C"
