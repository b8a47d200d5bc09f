// The particle scenes as TalvokNative shows them: the disc's pack holds an effect data set
// (".par" and "_psp.ttd"), loaded through the resource cache into the started effect system;
// each case of effect_scene.h places its emitters over a checker stage, runs the manager's
// frames and shows one frame of its four passes through the case's view. The effect seeds
// run on from case to case, but before the rollback case they are written back to what they
// were before the burst, which that case then draws again.
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "effect_scene.h"
#include "effect_scene_stage.h"
#include "effects/common/eft_rand.h"
#include "effects/particles/eft_batches.h"
#include "effects/particles/eft_data_slots.h"
#include "effects/particles/eft_emitter.h"
#include "effects/particles/eft_parfuncs.h"
#include "effects/particles/eft_particle.h"
#include "effects/system/eft_manager.h"
#include "effects/system/effect_system.h"
#include "files/res_cache.h"
#include "guest_test.h"
#include "instance_scene.h"
#include "render3d/view/view_camera.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "shared/ge_commands.h"

namespace {

// The set's definitions (effect_scene_test.cpp writes them in this order).
enum Definition : uint32_t {
  kBurstDef, kFountainDef, kOrbitDef, kStretchedOrbitDef, kTurningDef, kRingDef, kStreakDef, kRibbonDef,
  kAlphaDef, kAdditiveDef, kSubtractiveDef, kFadeDef, kDefinitions
};

constexpr uint32_t kDrawEnable = 0x28;
constexpr uint32_t kRuleHidden = 0x1;
constexpr uint32_t kTrailFunctions = 0;

EftSeeds before_burst;
int32_t slot = -1;

void run_frames(uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) EftManagerTask(GameEffects.manager, kTaskStep);
}

// The stage, then the manager's four passes, shown as one frame.
void show() {
  SysFrameBegin();
  effect_scene_stage();
  for (uint32_t pass = 0; pass < 4; ++pass) EftManagerTask(GameEffects.manager, 0x10u << pass);
  SysFrameFlush();
  gu_sync();
  SysFrameEnd();
}

EftpsEmitter* place(uint32_t definition, float x, float y, float z) {
  EftpsEmitter* e = EftpsEmitterCreate(definition & 7, static_cast<uint32_t>(slot), definition);
  if (e != nullptr) e->position = {x, y, z};
  return e;
}

void burst() {
  place(kBurstDef, -1.0f, 1.2f, 0.0f);
  place(kBurstDef, 1.0f, 1.2f, 0.0f);
  run_frames(8);
}

void face_camera_ring() {
  EftpsEmitter* e = place(kRingDef, 0.0f, 0.0f, 0.0f);
  EftpsFrame* f = e != nullptr ? EftpsEmitterFrame(e, 0) : nullptr;
  if (f == nullptr) return;
  f->translation = {0.0f, 1.0f, 0.0f};
  f->face_camera = 1;
  run_frames(2);
}

void trails() {
  EftpsEmitter* streak = place(kStreakDef, -1.6f, 0.4f, 0.0f);
  EftpsEmitter* ribbon = place(kRibbonDef, -1.2f, 0.3f, 0.0f);
  if (streak != nullptr) streak->parfuncs = EftpsGetParfunc(kTrailFunctions);
  if (ribbon != nullptr) ribbon->parfuncs = EftpsGetParfunc(kTrailFunctions);
  run_frames(24);
}

// Subtractive first, additive over it, alpha over both, by the emitters' draw orders.
void blend_orders() {
  const uint32_t defs[] = {kAlphaDef, kAdditiveDef, kSubtractiveDef};
  for (int i = 0; i < 3; ++i) {
    EftpsEmitter* e = place(defs[i], -0.6f + 0.6f * static_cast<float>(i), 0.3f, -1.0f);
    if (e != nullptr) e->draw_order = static_cast<int16_t>(2 - i);
  }
  run_frames(2);
}

void hidden() {
  place(kFountainDef, -0.8f, 0.0f, 0.0f);
  EftpsEmitter* e = place(kFountainDef, 0.8f, 0.0f, 0.0f);
  if (e != nullptr) e->rules |= kRuleHidden;
  run_frames(20);
}

// Sets up the case's emitters and runs its frames; shows them through the front view.
void run_case(uint32_t which) {
  // Particles first: an emitter that still has particles would stay, stopping, and its
  // steps would go on drawing random numbers.
  EftpsFreeAllParticles();
  EftpsEmitterKillAll();
  effect_scene_view(0.0f, -6.0f);
  switch (which) {
    case kEffectBurst:
      before_burst = GameEftSeeds;
      burst();
      break;
    case kEffectRollback:
      GameEftSeeds = before_burst;
      burst();
      break;
    case kEffectBurstAgain:
      burst();
      break;
    case kEffectFountain:
      place(kFountainDef, 0.0f, 0.0f, 0.0f);
      run_frames(25);
      break;
    case kEffectOrbit:
      place(kOrbitDef, 0.0f, 0.2f, 0.0f);
      run_frames(40);
      break;
    case kEffectStretchTurn:
      place(kStretchedOrbitDef, -1.0f, 0.2f, 0.0f);
      place(kTurningDef, 1.2f, 0.0f, 0.0f);
      run_frames(30);
      break;
    case kEffectFaceCamera:
      face_camera_ring();
      break;
    case kEffectTrails:
      trails();
      break;
    case kEffectBlendOrders:
      blend_orders();
      break;
    case kEffectHidden:
      hidden();
      break;
    case kEffectColourFade:
      place(kFadeDef, 0.0f, 1.0f, 0.0f);
      run_frames(10);
      break;
    default:
      break;
  }
  show();
}

bool load_set(const uint8_t* pack, uint32_t bytes) {
  if (instance_scene_world(pack, bytes) == 0) return false;
  EftSystemInit();
  GameSysWork.draw_enable = kDrawEnable;
  ResEntry* entry = find_resource("eft/scene", kResParticles);
  if (entry == nullptr) return false;
  EftDataSet* set = static_cast<EftDataSet*>(entry->data);
  slot = EftDataLoad(set);
  if (slot < 0) return false;
  EftBatchSpec specs[kDefinitions + 1];
  for (uint32_t d = 0; d < kDefinitions; ++d) specs[d] = {200, 0};
  specs[kDefinitions] = {-1, 0};
  EftpsBuildBatches(set, nullptr, specs, slot);
  return true;
}

}  // namespace

void effect_particle_scenes(const uint8_t* pack, uint32_t bytes) {
  if (!load_set(pack, bytes)) return;
  for (uint32_t which = 0; which < kEffectSceneCases; ++which) {
    if (which == kEffectFaceCameraMoved) {
      // The camera swings round to the right; the ring turns with it.
      effect_scene_view(4.0f, -4.5f);
      run_frames(1);
      show();
      continue;
    }
    run_case(which);
  }
}
