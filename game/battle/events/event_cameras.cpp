// The battle camera of the driver's events: the front view, the clash's swing around the pair
// and the side view a clash starts with. Pairs with a character whose events leave the
// camera alone are refused.
#include "battle/events/event_driver.h"
#include "battle/pair_event.h"
#include "core/base/math_tables.h"
#include "fighters/chr_pair_events.h"
#include "fighters/chr_slots.h"
#include "fighters/fighter_traits.h"
#include "render3d/view/battle_camera.h"

namespace {

constexpr uint32_t kCameraSide = 0x40;       // +544
constexpr uint32_t kMirrored = 0x200000;     // +528
constexpr uint32_t kSnapOnce = 0x20000, kFollowing = 0x200000;
// A full turn is 65536 units, so a swing step of 1092 is about 6 degrees and 60 calls bring the
// camera round once.
constexpr int32_t kFrontMode = 4, kSideMode = 13, kSideSubMode = 2, kSwingStep = 1092, kTurn = 65536;
constexpr int32_t kSwingElevation = 0x4444;
constexpr float kUnitsPerDegree = 182.044f, kSwingDistance = 1.5f;

// The camera the event may move, or null.
BattleCamera* event_camera() {
  BattleCamera* cam = BattleCameraCurrent();
  const FighterObject* a = ChrEventFirst();
  const FighterObject* b = ChrEventSecond();
  if (cam == nullptr || a == nullptr || b == nullptr) return nullptr;
  const bool refused = ChrCharHasTrait(a->character, kTraitNoEventCamera) != 0 ||
                       ChrCharHasTrait(b->character, kTraitNoEventCamera) != 0;
  return refused ? nullptr : cam;
}

// Covers every slot, not just the pair, so no side mark from an earlier view is left on another
// fighter.
void clear_camera_sides() {
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    FighterObject* f = ChrGetBySlot(slot);
    if (f != nullptr) f->status[kFighterStatus544] &= ~kCameraSide;
  }
}

}  // namespace

extern "C" {

int32_t BtlEventCamFront(void) {
  BattleCamera* cam = event_camera();
  if (cam == nullptr) return 0;
  clear_camera_sides();
  // A camera already in front mode is not set again. The snap flag is up only for the length of
  // the mode change.
  if (cam->mode != kFrontMode) {
    cam->flags |= kSnapOnce;
    CamSetMode(cam, kFrontMode, 0);
    cam->flags &= ~kSnapOnce;
  }
  return 1;
}

int32_t BtlEventCamSwing(void) {
  BattleCamera* cam = event_camera();
  if (cam == nullptr) return 0;
  cam->eye_factor = kSwingDistance;
  // The first fighter needs no null test here: event_camera() has already answered null if either
  // one is missing.
  const bool mirrored = (ChrEventFirst()->status[kFighterStatus544] & kCameraSide) != 0;
  cam->flags |= kFollowing;
  int32_t angle = cam->tilt - (mirrored ? -kSwingStep : kSwingStep);
  // One turn is taken off or added so the angle stays within -65536 to 65536 however long the
  // swing lasts.
  if (angle > kTurn) angle -= kTurn;
  if (angle < -kTurn) angle += kTurn;
  cam->tilt = angle;
  // The angle is rounded to a quarter of its units, giving 16384 entries a turn; adding 4096, a
  // quarter turn, makes the sine table yield a cosine. The mask wraps negative angles into the
  // table.
  const float cosine = MathSineEntry((((angle + 2) >> 2) + 4096) & 0x3FFF);
  // A cosine of 1 gives 10 degrees, 1820 units, above the base 17476; a cosine of -1 gives 30
  // degrees, 5461 units, below it.
  cam->fov = static_cast<int32_t>(kUnitsPerDegree * (cosine * 10.0f - 5.0f) * 2.0f) + kSwingElevation;
  return 1;
}

int32_t BtlEventCamSide(void) {
  BattleCamera* cam = event_camera();
  if (cam == nullptr) return 0;
  clear_camera_sides();
  FighterObject* a = ChrEventFirst();
  // Set after the clearing, so at most the first fighter carries the mark; BtlEventCamSwing takes
  // its turning direction from it.
  if ((a->state_flags & kMirrored) != 0) a->status[kFighterStatus544] |= kCameraSide;
  CamSetMode(cam, kSideMode, kSideSubMode);
  cam->flags |= kSnapOnce;
  // The swing starts from this angle, as each of its steps adds to or subtracts from the tilt.
  cam->tilt = 0;
  return 1;
}

}  // extern "C"
