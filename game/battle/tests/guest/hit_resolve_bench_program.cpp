// The hit benchmark's program, in both builds. Input: {frames, fighters (2 or 4)}. Each fighter
// carries 16 hurt spheres and an attack set of 12 capsules, each player ten active materials; each frame every fighter's window is
// opened again and every fighter attacks every other one (2 or 12 pairs) through the melee
// contact and the full resolution. Output: the frames run, then a checksum of damage and combos.
#include <stdint.h>

#include "battle/attach/attach_equip.h"
#include "battle/attach/attach_tables.h"
#include "battle/extra_volumes.h"
#include "battle/player_entries.h"
#include "battle/hits/melee_pass.h"
#include "bench_field.h"
#include "core/spine/game_records.h"
#include "guest_input.h"
#include "guest_test.h"

extern "C" {
uint8_t hit_bench_heap[1u << 18] __attribute__((aligned(64)));
uint8_t hit_bench_sys[0x20000] __attribute__((aligned(64)));
FighterObject hit_bench_fighters[4];
}

namespace {

constexpr int32_t kCapsules = 12, kHurtSpheres = 16, kAttackAction = 40, kMaterialsEach = 10;
ParamSet hit_bench_sets[2] = {{100000, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0}, {0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0}};

// Ten active materials a player: damage, chip, counter and gauge levels aimed at both sides,
// every other one answering landed hits with a life drain.
void equip_materials(uint32_t count) {
  for (int32_t c = 0; c < kAttachChannels; ++c)
    for (int32_t i = 0; i < kAttachLevels; ++i) AttachValueTable[c][i] = static_cast<int16_t>(5 + i);
  for (int32_t id = 1; id <= kMaterialsEach; ++id) {
    AttachMaterial& m = AttachMaterials[id];
    m.levels[5] = 1;
    m.levels[8] = 2;
    m.levels[9] = static_cast<int8_t>(id % 3);
    m.levels[18] = -1;
    m.conditions[12] = 100;
    m.conditions[15] = 99;
    m.chance = 100;
    m.use_limit = 255;
    m.target_flags = (id & 1) != 0 ? 0x1u : 0xAu;
    if ((id & 1) == 0) {
      m.effect_flags = 0x8;
      m.levels[5] = 2;
      m.condition_flags = 0x10;
    }
  }
  for (uint32_t p = 0; p < count; ++p) {
    PlayerEntry& entry = GamePlayerEntries.entries[p];
    entry.character = static_cast<int32_t>(p + 1);
    entry.side = static_cast<int32_t>(p);
    AttachEquipment* e = AttachPlayerEquipment(static_cast<int32_t>(p));
    for (int32_t j = 0; j < kMaterialsEach; ++j) {
      AttachSlotInit(&e->slots[j], j + 1);
      e->slots[j].state = kAttachActive;
    }
  }
}

void set_up(uint32_t count) {
  bench_field_start(hit_bench_sys, sizeof hit_bench_sys, hit_bench_heap, sizeof hit_bench_heap, count);
  GameOptions.damage_rate = 1.0f;
  GameOptions.gauge_basis_rate = 1.5f;
  GameOptions.combo_gauge_rate = 1.01f;
  GameOptions.guard_gauge_rate = 1.0f;
  GameOptions.defender_gauge_rate = 0.825f;
  for (uint32_t i = 0; i < count; ++i) {
    FighterObject& f = hit_bench_fighters[i];
    bench_field_add(f, i, kAttackAction, hit_bench_sets, 0.3f * static_cast<float>(i));
    f.power_factor = 1.0f;
    f.combo_scale = 1.0f;
    f.body_matrix[13] = 1.0f;
    for (int32_t s = 0; s < kHurtSpheres; ++s) {
      const SdkVec3 offset = {0.0f, 0.05f * static_cast<float>(s) - 0.4f, 0.0f};
      VolAddSphereA(&f, 0, &offset, kSphereOnFighterMatrix | kSphereInListA, 0.15f);
    }
    HitSetInitCapsules(&f.attack_set, 0, f.slot, &f.time_step, f.attack_capsules,
                       reinterpret_cast<SdkVec3*>(f.attack_points), kCapsules);
  }
  for (uint32_t i = 0; i < count; ++i)
    hit_bench_fighters[i].target = reinterpret_cast<uint32_t>(&hit_bench_fighters[(i + 1) % count]);
  equip_materials(count);
}

// The fighter's window opened again with its 12 capsules and the attack's words.
void arm(FighterObject& f) {
  HitVolumeSet* s = &f.attack_set;
  HitSetDropVolumes(s);
  HitSetStartWindow(s, f.action, 0, 0.0f, 0.0f, 10.0f);
  HitSetSetOwner(s, &f);
  const SdkMat4* m = reinterpret_cast<const SdkMat4*>(f.body_matrix);
  for (int32_t c = 0; c < kCapsules; ++c) {
    const SdkVec3 from = {0.0f, 0.04f * static_cast<float>(c) - 0.3f, 0.0f};
    const SdkVec3 to = {0.5f, 0.04f * static_cast<float>(c) - 0.3f, 0.0f};
    HitSetAddCapsule(s, m, &from, m, &to, 0.05f);
  }
  HitSetOpenTests(s);
  s->attack_value = 10;
  s->strength = 1;
  s->reactions[0] = 2;
  s->combo_decay = 0.9f;
  s->combo_scale = 1.0f;
  s->attacker_gain_factor = 1.0f;
  s->attacker_gain_rate = 1.0f;
  s->hit_stop = 4;
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t head[2];
  if (!guest_input_read(head, sizeof head) || (head[1] != 2 && head[1] != 4)) {
    result_put(0xBAD);
    return;
  }
  const uint32_t count = head[1];
  set_up(count);
  uint32_t frames = 0;
  for (uint32_t t = 0; t < head[0]; ++t, ++frames) {
    for (uint32_t i = 0; i < count; ++i) {
      arm(hit_bench_fighters[i]);
      hit_bench_fighters[i].pending_damage = 0;
    }
    for (uint32_t a = 0; a < count; ++a)
      for (uint32_t d = 0; d < count; ++d) {
        if (a == d) continue;
        hit_bench_fighters[d].status[kFighterStatus540] = 0;
        BtlMeleeContact(&hit_bench_fighters[a], &hit_bench_fighters[d]);
      }
  }
  uint32_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const FighterObject& f = hit_bench_fighters[i];
    sum = sum * 31u + static_cast<uint32_t>(f.pending_damage) + static_cast<uint32_t>(f.combo_hits) +
          static_cast<uint32_t>(f.combo_taken[0]);
  }
  result_put(frames);
  result_put(sum);
}
