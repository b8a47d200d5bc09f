// The action fixture's two fighters given one-bone body models from a pack, for the movement,
// ground contact, placement and push-out entries called one at a time.
#include <stdint.h>

#include "core/platform/platform.h"
#include "fighters/chr_movement.h"
#include "fighters/chr_placement.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/fpack.h"
#include "files/res_cache.h"
#include "files/tex_slots.h"
#include "guest_test.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_instance.h"
#include "shared/fighter_object.h"

extern "C" {
extern FighterObject act_fighters[2];
uint8_t move_bank[1u << 18] __attribute__((aligned(64)));
}

namespace {

constexpr uint32_t kResources = 32;

}  // namespace

extern "C" {

// After col_start and input_start: the pack at `pack` opened and the fighters given the models
// "first" and "second", posed at the origin. 1, or 0 when a model could not be made.
int32_t move_setup(const void* pack, uint32_t size) {
  SysVramReset();
  SysGfxResume();
  FpackTableInit(kFpackSlots);
  FdbInit(8);
  FdbSetMemory(move_bank, sizeof move_bank);
  FileSetSource(kFileSourceDisc);
  TexSlotInit(kTexSlots);
  ResInit(kResources);
  if (FdbAdd("fpack/m.fpk", pack, size, 1) == nullptr || FpackOpen("fpack/m.fpk", 0) < 0) return 0;
  // Each its own model: instances of one model share its bones.
  const char* const names[2] = {"first", "second"};
  for (FighterObject& f : act_fighters) {
    ModelInstance* model = MdlCreate(names[&f - act_fighters], 0, 1);
    if (model == nullptr) return 0;
    MdlUpdatePose(model);
    f.model = reinterpret_cast<uint32_t>(model);
  }
  return 1;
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
