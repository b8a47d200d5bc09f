// The two-fighter scene through the battle's passes on the booted kernel with the fighters'
// shots: each frame, before the passes, every task runs as the battle's main loop runs them
// (the fighters' package scripts, which fire their definition's shot through the shot
// commands when a button is pressed, and the shots' own tasks); a shot just made gets an
// effect link that asks for notices and a notice slot, as its effect would give it. Both
// fighters get a parameter set, a hurt sphere on the chest and a body sphere as their scripts
// would, take part in the attack passes, and start with empty shot lists and the shot system
// started. The frames are the harness's records and ShotSceneFrames; the result is the
// scene's start (1; 0 when it failed or ran past the first frame's vblank) and the frames.
#include <stdint.h>

#include "battle/battle_state.h"
#include "battle/extra_volumes.h"
#include "battle/shots/shot_object.h"
#include "battle/shots/shot_pool.h"
#include "battle/shots/shot_queries.h"
#include "core/base/task.h"
#include "fighters/chr_facing.h"
#include "fighters/chr_slots.h"
#include "guest_test.h"
#include "sdk/ctrl.h"
#include "sdk/string.h"
#include "sdk/system.h"
#include "shared/fighter_object.h"
#include "shared/shot_scene_frames.h"
#include "tests/guest/battle_harness/harness_battle_record.h"
#include "tests/guest/battle_harness/harness_fighter_bodies.h"
#include "tests/guest/battle_harness/harness_scene.h"

// The run's frames, written by the test; the shots' frames, read by it.
extern "C" {
int32_t scene_frames;
ShotSceneFrame ShotSceneFrames[kShotSceneMaxFrames];
int32_t ShotSceneFrameCount;
}

namespace {

constexpr uint32_t kRoundActing = 0x1;
constexpr float kBodyRadius = 0.4f;
constexpr uint32_t kWantsNotices = 0x400000;

// Life 200 each, in the attack passes with their shots.
constexpr HarnessFighterBodies kBodies = {{200, 200}, kSphereInListA, kBodyRadius, 1};
// Per shot id its effect link word and notice slot.
uint32_t links[kShotPoolSize];
int32_t notices[kShotPoolSize];

template <typename Visit>
void each_shot(Visit visit) {
  for (int32_t slot = 0; slot < 2; ++slot) ChrForEachShot(ChrGetBySlot(slot), visit);
}

int32_t id_slot(const ShotObject* s) { return s->id - kShotIdBase; }

void give_links() {
  each_shot([](ShotObject* s) {
    ShotTaskWork* w = ShotTaskOf(s);
    if (s->effect_link != nullptr || w == nullptr || s->id < kShotIdBase) return;
    const int32_t i = id_slot(s);
    links[i] = kWantsNotices;
    s->effect_link = &links[i];
    w->notify_slot = &notices[i];
  });
}

void before_frame(int32_t) {
  memset(notices, 0, sizeof notices);
  TaskRunAll();
  give_links();
}

void record_shot(ShotSceneShot& r, int32_t slot, const ShotObject* s) {
  const ShotTaskWork* w = ShotTaskOf(s);
  r.id = s->id;
  r.owner_slot = static_cast<uint32_t>(slot);
  r.state = s->state;
  r.task_state = w != nullptr ? w->task_state : 0;
  r.life = w != nullptr ? w->life : 0;
  memcpy(r.position, &s->position, sizeof r.position);
  r.speed = s->speed;
  r.vertical_speed = s->vertical_speed;
  r.hits_used = s->hits_used;
}

// The scene's shot of the id on either fighter's list, null when none holds it.
const ShotObject* scene_shot(int32_t id, int32_t* slot) {
  for (*slot = 0; *slot < 2; ++*slot) {
    if (const ShotObject* s = ShotFindById(ChrGetBySlot(*slot), id)) return s;
  }
  return nullptr;
}

void after_frame(int32_t n) {
  HarnessRecordBattle(n);
  if (ShotSceneFrameCount >= kShotSceneMaxFrames) return;
  ShotSceneFrame& r = ShotSceneFrames[ShotSceneFrameCount++];
  memset(&r, 0, sizeof r);
  for (int32_t i = 0; i < kShotSceneShots; ++i) {
    int32_t slot = 0;
    if (const ShotObject* s = scene_shot(kShotIdBase + i, &slot)) record_shot(r.shots[i], slot, s);
    r.shots[i].notice = notices[i];
  }
  each_shot([&r](ShotObject*) { ++r.live_shots; });
  for (int32_t id : GameShots.ids) r.ids_taken += id != -1;
  r.tasks = static_cast<int32_t>(TaskCount());
  for (int32_t slot = 0; slot < 2; ++slot) r.damage[slot] = ChrGetBySlot(slot)->damage;
}

void prepare() {
  GameBattle.round_flags |= kRoundActing;
  HarnessSetUpFighters(&kBodies);
  ShotSceneFrameCount = 0;
}

}  // namespace

extern "C" void test_main(void) {
  const HarnessSceneSpec spec = {{1, 2}, 3.02f, 0, kBodyRadius, nullptr, nullptr, -1, 1, before_frame, after_frame};
  HarnessRunScene(&spec, prepare, scene_frames);
}
