// The shots' frame for the shot pass benchmark, in both builds. Input: {frames, mode} (the
// mode is not read). Two fighters 1.5 apart with a hurt sphere each keep 45 shots apiece
// (90, the pool's size) of every kind, spheres and capsules, spread between them so that some
// touch the other fighter and some do not; their lives are held. Each frame runs every shot
// task (two updates a shot), prepares both fighters' shots and runs the attack pass with its
// stage sweep. Output: the frames run, then a digest of the shots' and fighters' words.
#include <stdint.h>

#include "battle/extra_volumes.h"
#include "battle/shots/attack_pass.h"
#include "battle/shots/shot_kinds.h"
#include "battle/shots/shot_life.h"
#include "battle/shots/shot_pool.h"
#include "battle/shots/shot_prepare.h"
#include "bench_field.h"
#include "files/entry_list.h"
#include "guest_input.h"
#include "guest_test.h"
#include "shot_sets.h"

extern "C" {
uint8_t bench_heap_area[1u << 20] __attribute__((aligned(64)));
uint8_t bench_sys_area[0x20000] __attribute__((aligned(64)));
FighterObject bench_fighters[2];
}

namespace {

constexpr int32_t kStanding = 1, kShotsEach = 45, kCapsuleKinds = 2;
constexpr uint32_t kInAttackPasses = 0x2, kNoBoundsUnlinked = 0x40 | 0x200, kLifeHeld = 0x1000000;

ShotParams bench_params;
ShotKindParams bench_blocks[kShotsEach];

void add_shot(FighterObject& owner, FighterObject& other, int32_t i) {
  const int32_t kind = i % kShotKinds;
  ShotKindParams& k = bench_blocks[i];
  k.kind = kind;
  const float from = owner.position[0], to = other.position[0];
  k.start_offset[0] = static_cast<int32_t>(100.0f * (from + (to - from) * static_cast<float>(i) / kShotsEach));
  k.start_offset[1] = 10 * (i % 7);
  k.launch_angles[0] = 0x4000;
  k.life = 100;
  k.speed = i % 3;
  k.speed_factor = 1.0f;
  k.max_speed = 1000;
  k.kind_words[0] = kind == kCapsuleKinds ? 300 : 0;
  ShotObject* s = ShotCreate(&owner, kind, -1, 0, 0, &bench_params);
  if (s == nullptr || ShotKindSetup(&owner, &other, s, &bench_params, &k) == nullptr) return;
  ShotTaskWork* w = ShotTaskOf(s);
  w->target_matrix = other.body_matrix;
  s->state |= kLifeHeld;
  s->hit_limit = -1.0f;
  if (kind == kCapsuleKinds || kind == kCapsuleKinds + 1) {
    shot_capsule_set(s, 0.2f, 10);
  } else {
    shot_sphere_set(s, 0.2f, 10);
  }
  s->set.rehit_delay = 0.0f;
}

void set_up() {
  bench_field_start(bench_sys_area, sizeof bench_sys_area, bench_heap_area, sizeof bench_heap_area, 2);
  ParamSet sets[2] = {{1000, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0}, {0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0}};
  for (uint32_t i = 0; i < 2; ++i) bench_field_add(bench_fighters[i], i, kStanding, sets, 1.5f * static_cast<float>(i));
  ShotPoolInit();
  bench_params.behaviour_flags = kNoBoundsUnlinked;
  const SdkVec3 centre = {0.0f, 0.0f, 0.0f};
  for (int32_t f = 0; f < 2; ++f) {
    FighterObject& me = bench_fighters[f];
    FighterObject& other = bench_fighters[1 - f];
    me.target = reinterpret_cast<uint32_t>(&other);
    me.state_flags |= kInAttackPasses;
    ListInitHead(reinterpret_cast<ListLink*>(ChrShotListHead(&me)));
    VolAddSphereA(&me, 0, &centre, kSphereOnFighterMatrix | kSphereInListA, 0.5f);
  }
  for (int32_t f = 0; f < 2; ++f)
    for (int32_t i = 0; i < kShotsEach; ++i) add_shot(bench_fighters[f], bench_fighters[1 - f], i);
}

// FNV-1a over a record's bytes from `from` to `to`.
uint32_t digest(uint32_t h, const void* record, uint32_t from, uint32_t to) {
  const uint8_t* b = static_cast<const uint8_t*>(record);
  for (uint32_t i = from; i < to; ++i) h = (h ^ b[i]) * 16777619u;
  return h;
}

// Every shot's words, hit histories, positions and motion, its task's matrices, lengths,
// angles and contact, and the fighters' status words, pending values and combo counters: the
// ranges hold no addresses, so builds of one source give one digest.
uint32_t checksum() {
  uint32_t h = 2166136261u;
  for (FighterObject& f : bench_fighters) {
    ChrForEachShot(&f, [&h](const ShotObject* s) {
      h = digest(h, s, 16, 48);
      h = digest(h, s, 72, 100);
      h = digest(h, &s->set, 0, 756);
      h = digest(h, s, 992, 1136);
      const ShotTaskWork* w = ShotTaskOf(s);
      if (w != nullptr) {
        h = digest(h, w, 4, 244);
        h = digest(h, w, 248, 260);
        h = digest(h, w, 264, 332);
      }
    });
    h = digest(h, &f, 528, 568);
    h = digest(h, &f, 644, 664);
    h = digest(h, &f, 11128, 11172);
  }
  return h;
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t head[2];
  if (!guest_input_read(head, sizeof head)) {
    result_put(0xBAD);
    return;
  }
  const uint32_t frames_wanted = head[0];
  set_up();
  uint32_t frames = 0;
  for (; frames < frames_wanted; ++frames) {
    TaskRunAll();
    for (FighterObject& f : bench_fighters) ChrShotsFramePrepare(&f);
    BtlAttackPassAll();
  }
  result_put(frames);
  result_put(checksum());
}
