// The action fixture's two fighters given one-bone body models from a pack, for the movement,
// ground contact, placement and push-out entries called one at a time.
#include <stdint.h>

#include "fighters/chr_movement.h"
#include "fighters/chr_placement.h"
#include "guest_test.h"
#include "render3d/model/mdl_pose.h"
#include "shared/fighter_object.h"
#include "tests/guest/battle_harness/harness_world.h"

extern "C" {
extern FighterObject act_fighters[2];
uint8_t move_bank[1u << 18] __attribute__((aligned(64)));
}

extern "C" {

// After col_start and input_start: the pack at `pack` opened and the fighters given their
// body models. 1, or 0 when a model could not be made.
int32_t move_setup(const void* pack, uint32_t size) {
  if (HarnessOpenPack(pack, size, move_bank, sizeof move_bank) == 0) return 0;
  return HarnessGiveModel(&act_fighters[0], 0) != 0 && HarnessGiveModel(&act_fighters[1], 1) != 0 ? 1 : 0;
}

// The entries that take floats, which the host passes as words at `f`.
void move_place(FighterObject* fighter, const SdkVec3* point, int32_t degrees, int32_t apart) {
  ChrPlaceAt(fighter, point, degrees, apart);
}
void move_distance(const FighterObject* a, const FighterObject* b, float* out) {
  out[0] = ChrDistance(a, b);
  out[1] = ChrFacingDot(a, b);
  out[2] = ChrTimeRate(a);
}

void move_entries(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(move_setup),           reinterpret_cast<const void*>(move_place),
      reinterpret_cast<const void*>(move_distance),        reinterpret_cast<const void*>(ChrApplySpeeds),
      reinterpret_cast<const void*>(ChrSyncPositionFromModel), reinterpret_cast<const void*>(ChrProbeGround),
      reinterpret_cast<const void*>(ChrTouchGround),       reinterpret_cast<const void*>(ChrMoveWithLink),
      reinterpret_cast<const void*>(ChrKeepNearCentre),    reinterpret_cast<const void*>(ChrResolveStageCollision),
      reinterpret_cast<const void*>(ChrStageBelow),        reinterpret_cast<const void*>(MdlSetYaw),
      reinterpret_cast<const void*>(MdlSetRootPos),        reinterpret_cast<const void*>(MdlGetYaw)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
