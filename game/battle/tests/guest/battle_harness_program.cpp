// The battle harness's two-fighter scene run through the battle's passes on the booted kernel:
// the selection chain picks fighter 0's actions from the controller (pad 0): it walks in, then
// walks back while back is held; fighter 1 stands. Both fighters
// get a parameter set, a hurt sphere and a body sphere as their scripts would; at set frames
// the driver lands what a hit would: hit-stop on both, damage, gauge and a colour flash on
// fighter 1, and a later delayed stop. The frames are the harness's records (HarnessFrames,
// HarnessBattleFrames), the drawn frame's buffer HarnessDrawnBuffer; the result is the
// scene's start (1; 0 when it failed or ran past the first frame's vblank) and the frames.
#include <stdint.h>

#include "battle/battle_state.h"
#include "battle/btl_gauge.h"
#include "battle/btl_vitals.h"
#include "battle/chr_color_flash.h"
#include "battle/hit_stop.h"
#include "fighters/chr_facing.h"
#include "fighters/chr_slots.h"
#include "guest_test.h"
#include "sdk/ctrl.h"
#include "sdk/system.h"
#include "shared/fighter_object.h"
#include "tests/guest/battle_harness/harness_battle_record.h"
#include "tests/guest/battle_harness/harness_fighter_bodies.h"
#include "tests/guest/battle_harness/harness_scene.h"

// The run's frames and the frame drawn (-1 none), written by the test.
extern "C" {
int32_t scene_frames;
int32_t scene_drawn_frame;
}

namespace {

constexpr int32_t kWalk = 1, kWalkBack = 2;
constexpr float kWalkSpeed = 0.05f, kWalkBackSpeed = -0.03f;
constexpr uint32_t kRoundActing = 0x1;
constexpr uint32_t kHurtSphere = 0x1;
constexpr float kBodyRadius = 0.4f;
constexpr uint32_t kFlashRed = 0xFF3030FF, kFlashWhite = 0xFFFFFFFF;

// The driver's frames: a hit (hit-stop 8 on both, 100 damage, gauge to both sides, the flash
// of 2 passes of 8 frames), a second hit (150 damage into low life, a stop of 4 after a delay
// of 2, gauge with the life bonus) and two gains that take fighter 0's gauge 1.4 to 3.0.
constexpr int32_t kFirstHit = 50, kSecondHit = 80, kGains = 100, kFullGauge = 110;
constexpr int32_t kHitStop = 8, kStop = 4, kStopDelay = 2;

// The character script's speeds for the action the chain chose: the walks along the facing.
void speeds(FighterObject* f) {
  f->status[kFighterStatus540] |= kTrackTarget;
  f->speed_forward = f->action == kWalk ? kWalkSpeed : f->action == kWalkBack ? kWalkBackSpeed : 0.0f;
}

// Life 200 each; the hurt and body spheres as the fighters' scripts give them.
constexpr HarnessFighterBodies kBodies = {{200, 200}, kHurtSphere, kBodyRadius, 0};

void prepare() {
  GameBattle.round_flags |= kRoundActing;
  HarnessSetUpFighters(&kBodies);
}

void before_frame(int32_t n) {
  FighterObject* a = ChrGetBySlot(0);
  FighterObject* d = ChrGetBySlot(1);
  switch (n) {
    case kFirstHit:
      BtlQueueHitStop(a, -1, kHitStop, 0);
      BtlAddPendingDamage(d, 100);
      BtlAddGauge(a, 0.5f);
      ChrSetColorFlash(d, kFlashRed, kFlashWhite, 0, 8, 2);
      break;
    case kSecondHit:
      BtlAddPendingDamage(d, 150);
      BtlAddGauge(d, 0.5f);
      d->stop_counter_b = kStop;  // the hit outcome's stop A, pending with its delay
      d->stop_delay = kStopDelay;
      break;
    case kGains:
      BtlAddGauge(d, 0.5f);
      BtlAddGauge(a, 0.9f);
      break;
    case kFullGauge:
      BtlAddGauge(a, 2.0f);
      break;
    default: break;
  }
}

}  // namespace

extern "C" void test_main(void) {
  const HarnessSceneSpec spec = {{1, 2}, 3.02f, 0, kBodyRadius, nullptr, speeds, scene_drawn_frame, 1, before_frame,
                                 HarnessRecordBattle};
  HarnessRunScene(&spec, prepare, scene_frames);
}
