// A launching hit through the battle's passes on the booted kernel: the harness's two-fighter
// scene close up, fighter 1 standing; when pad 0's cross is pressed fighter 0's attack set
// opens with one capsule across to fighter 1's chest, an attack whose ground reaction is the
// knock-down of kind 7 with a flight of its own, and the frame step's melee pass lands it; the
// chain's reaction sets the flight up and fighter 1 flies it and comes down. Besides the harness's records every frame keeps the hit's words of
// both fighters (HitFlightFrames); the drawn frame's buffer is HarnessDrawnBuffer.
#include <stdint.h>

#include "battle/battle_state.h"
#include "battle/pair_event.h"
#include "core/platform/pad_input.h"
#include "core/spine/game_records.h"
#include "fighters/chr_slots.h"
#include "fighters/hit_set.h"
#include "guest_test.h"
#include "sdk/system.h"
#include "shared/fighter_object.h"
#include "shared/hit_flight_frames.h"
#include "tests/guest/battle_harness/harness_battle_record.h"
#include "tests/guest/battle_harness/harness_fighter_bodies.h"
#include "tests/guest/battle_harness/harness_scene.h"

// The run's frames and the frame drawn (-1 none), written by the test.
extern "C" {
int32_t scene_frames;
int32_t scene_drawn_frame;
HitFlightFrame HitFlightFrames[kHarnessMaxFrames];
}

namespace {

constexpr uint32_t kRoundActing = 0x1;
constexpr uint32_t kHurtSphere = 0x1;
constexpr float kBodyRadius = 0.3f, kApart = 0.9f, kChest = 1.0f;
constexpr uint32_t kCross = 0x4000;
constexpr int32_t kCapsules = 12;

// Life 1000 each; the hurt and body spheres as the fighters' scripts give them.
constexpr HarnessFighterBodies kBodies = {{1000, 1000}, kHurtSphere, kBodyRadius, 0};
uint32_t held_before;

// The options' damage and gauge rates as a new options record has them.
void set_rates() {
  GameOptions.damage_rate = 1.0f;
  GameOptions.gauge_basis_rate = 1.5f;
  GameOptions.combo_gauge_rate = 1.01f;
  GameOptions.guard_gauge_rate = 1.0f;
  GameOptions.defender_gauge_rate = 0.825f;
}

// Fighter 0's set opened with a capsule in world space from its chest to the other's: a strong
// middle attack of 100 points with a stop of 6, its ground reaction the knock-down of kind 7
// carrying an explicit flight (frames, no hang, distance, rise).
void open_launcher(FighterObject* a) {
  HitVolumeSet* s = &a->attack_set;
  HitSetInitCapsules(s, 0, a->slot, &a->time_step, a->attack_capsules, reinterpret_cast<SdkVec3*>(a->attack_points),
                     kCapsules);
  HitSetStartWindow(s, a->action, 0, 0.0f, 0.0f, 10.0f);
  HitSetSetOwner(s, a);
  const SdkVec3 from = {0.0f, kChest, -kApart / 2.0f}, to = {0.0f, kChest, kApart / 2.0f};
  HitSetAddCapsule(s, nullptr, &from, nullptr, &to, 0.1f);
  HitSetOpenTests(s);
  s->attack_value = kHitFlightDamage;
  s->strength = 2;
  s->height_class = 1;
  s->reactions[0] = 7;
  s->combo_decay = 1.0f;
  s->combo_scale = 1.0f;
  s->attacker_gain_factor = 1.0f;
  s->attacker_gain_rate = 1.0f;
  s->hit_stop = kHitFlightStop;
  const float distance = kHitFlightDistance, rise = kHitFlightRise;
  s->trajectory[0] = kHitFlightFrames;
  s->trajectory[1] = kHitFlightHang;
  __builtin_memcpy(&s->trajectory[2], &distance, 4);
  __builtin_memcpy(&s->trajectory[3], &rise, 4);
  s->trajectory[4] = 0;
}

void before_frame(int32_t) {
  FighterObject* a = ChrGetBySlot(0);
  const uint32_t held = GamePads.records[a->pad_index].buttons;
  if ((held & ~held_before & kCross) != 0) {
    open_launcher(a);
  } else if ((a->attack_set.state & kHitSetOpen) != 0) {
    HitSetCloseTests(&a->attack_set);
  }
  held_before = held;
}

void after_frame(int32_t n) {
  HarnessRecordBattle(n);
  if (n < 0 || n >= kHarnessMaxFrames) return;
  HitFlightFrame& r = HitFlightFrames[n];
  for (int32_t slot = 0; slot < kHarnessFighters; ++slot) {
    const FighterObject* f = ChrGetBySlot(slot);
    HitFlightFighter& x = r.fighters[slot];
    x.damage = f->damage;
    x.pending_damage = f->pending_damage;
    x.gauge = f->gauge;
    x.s540 = f->status[kFighterStatus540];
    x.s548 = f->status[kFighterStatus548];
    x.stop_counter = f->stop_counter;
    x.stop_pending = f->stop_counter_b;
    x.combo_hits = f->combo_hits;
    for (int i = 0; i < 3; ++i) x.combo_taken[i] = f->combo_taken[i];
    x.height = f->position[1];
    x.speed_y = f->speed_y;
  }
  r.event_kind = GameEventBlock.event.kind;
  r.event_step = GameEventBlock.event.step;
}

void prepare() {
  GameBattle.round_flags |= kRoundActing;
  set_rates();
  HarnessSetUpFighters(&kBodies);
}

}  // namespace

extern "C" void test_main(void) {
  const HarnessSceneSpec spec = {{1, 2}, kApart, 0, kBodyRadius, nullptr, nullptr, scene_drawn_frame, 1, before_frame,
                                 after_frame};
  HarnessRunScene(&spec, prepare, scene_frames);
}
