// The group tracker's zooms: a clash between the two fighters raises and tilts the view (its
// choices drawn from the game's random numbers outside network play), and a partner close by
// at another height pulls the camera back.
#include "battle/battle_state.h"
#include "battle/pair_event.h"
#include "core/base/game_rand.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/view/cam_pick.h"
#include "render3d/view/cam_track.h"
#include "render3d/view/cam_vectors.h"

using namespace cam_vectors;

namespace {

constexpr uint32_t kClashA = 0x1000000, kClashB = 0x2000000;  // +532
constexpr uint32_t kNoClash = 0x4000000;                       // +564
constexpr uint32_t kAirborne = 0x4;                            // +540
constexpr uint32_t kDrawBit = 0x100;
constexpr int32_t kClashTilt = 5461;  // 30 degrees
constexpr int32_t kChestNode = 3;

// Needs both bits, each in its own status word; one alone does not exclude a fighter.
bool excluded(const FighterObject* f) {
  return (f->status[kFighterStatus532] & kClashA) != 0 && (f->status[kFighterStatus564] & kNoClash) != 0;
}

// The two roles must be split between the fighters, either way round. Two fighters that both carry
// only kClashA do not clash.
bool clashing(const FighterObject* a, const FighterObject* b) {
  const uint32_t sa = a->status[kFighterStatus532], sb = b->status[kFighterStatus532];
  return ((sa & kClashA) != 0 && (sb & kClashB) != 0) || ((sa & kClashB) != 0 && (sb & kClashA) != 0);
}

bool drawn() { return (game_rand() & kDrawBit) != 0; }

// The flag set here keeps CamClashCheck from starting the zoom again, and so from drawing new
// numbers, while the clash lasts.
void start_clash(BattleCamera* cam, const FighterObject* a, const FighterObject* b) {
  cam->flags |= kCamClashZoom | kCamSnapOnce;
  const bool airborne = ((a->status[kFighterStatus540] | b->status[kFighterStatus540]) & kAirborne) != 0;
  cam->eye_factor = airborne ? 1.25f : 2.0f;
  cam->tilt = kClashTilt;
  // Network play draws nothing, so both consoles keep one sequence; elsewhere three draws in
  // this order.
  if (GameBattle.game_mode == kGameModeWireless) return;
  // The first draw overrides the airborne choice as well. The third negates whatever the second
  // left, so the tilt ends at 5461, 10922, -5461 or -10922.
  if (drawn()) cam->eye_factor = 1.0f;
  if (drawn()) cam->tilt *= 2;
  if (drawn()) cam->tilt = -cam->tilt;
}

// Element 13 is the y of the matrix's position row; a missing node counts as height 0.
float chest_height(const FighterObject* f) {
  const float* m = MdlNodeLocalMatrix(reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(f->model)), kChestNode);
  return m != nullptr ? m[13] : 0.0f;
}

}  // namespace

extern "C" {

// Returns 1 whenever the pair could be examined, clash or not. A missing or excluded fighter gives
// 0 and leaves the camera as it was, including a zoom already running.
int CamClashCheck(BattleCamera* cam, const FighterObject* a, const FighterObject* b) {
  if (a == nullptr || b == nullptr || excluded(a) || excluded(b)) return 0;
  if (clashing(a, b)) {
    if (cam->eye_factor == 1.0f && cam->tilt == 0 && (cam->flags & kCamClashZoom) == 0) start_clash(cam, a, b);
  } else if ((cam->flags & kCamClashZoom) != 0) {
    cam->flags &= ~kCamClashZoom;
    CamTrackEntry(cam);
    // Puts back the factor of 1 and tilt of 0 that the start test above demands, so the next clash
    // can begin.
    cam->eye_factor = 1.0f;
    cam->tilt = 0;
  }
  return 1;
}

// Both fighters must be non-null. The height gap is measured only for a fighter in slot 0 with a
// target; otherwise it stays 0, which resets the factor to 1 at close range.
void CamPartnerZoom(BattleCamera* cam, const FighterObject* a, const FighterObject* b) {
  const int32_t kind = BtlPairEvent()->kind;
  if (kind == 1 || kind == 2 || kind == 8) return;
  const float d = length(sub(from_floats(a->position), from_floats(b->position)));
  float v = 0.0f;
  const FighterObject* target = cam_pick::object_at(a->target);
  if (a->slot == 0 && target != nullptr) {
    v = chest_height(a) - chest_height(target);
    if (v < 0.0f) v = -v;
  }
  // From 4.0 apart the last factor is kept, not reset. Between 3.2 and 4.0 the weight below is 0,
  // so the factor comes out as 1.
  if (d >= 4.0f) return;
  const float w = 3.2f - d > 0.0f ? 3.2f - d : 0.0f;
  if (v < 0.4f) {
    cam->distance_factor = 1.0f;
    return;
  }
  // With the fighters 1.2 apart and a gap of 1.9, the weight is 2.0 and the factor 1.5 * 0.5 / 3 +
  // 1 = 1.25.
  float factor = (v - 0.4f) * (w / 4.0f) / 3.0f + 1.0f;
  if (factor > 1.5f) factor = 1.5f;
  cam->distance_factor = factor < 1.0f ? 1.0f : factor;
}

}  // extern "C"
