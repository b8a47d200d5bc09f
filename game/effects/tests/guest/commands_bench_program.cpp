// The effect-command benchmark's program (bench/effect_commands_bench.cpp). Input: frames. A
// frame is eight hits, each the hit's effects (its event and hit signal) and an effect script's
// run of one hit's commands: an emitter on node 1 of a fighter's model, eight setters of that
// emitter (position, direction, life, rules, rate, size, radius, local offset), a plain tint, a
// ring, a streak on node 1, lightning between nodes 0 and 1, a trail ribbon, a tether between
// the model's nodes, a shock ring on a matrix, the hit signal 1117 to the effect list, and the
// emitters' kill-all; after the eight hits the objects end (the kill-all message to every task
// and a step of each). Output: the frames run, the commands a hit, the live emitters and
// whether every object was made in every frame and is back in its pool.
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/hits/eft_hit_effect.h"
#include "effects/particles/eft_data_set.h"
#include "effects/particles/eft_data_slots.h"
#include "effects/particles/eft_emitter.h"
#include "effects/script/eft_ops.h"
#include "effects/script/eft_script.h"
#include "effects/system/effect_system.h"
#include "effects/system/eft_kills.h"
#include "guest_input.h"
#include "guest_test.h"
#include "object_blocks.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "sdk/string.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

namespace {

constexpr int kHitsPerFrame = 8;
constexpr uint32_t kSlot = 3, kImm = 44, imm = kImm << 24;
constexpr int32_t kHitKind = 1;
constexpr uint32_t kEffectList = 18, kHitSignal = 1117;
constexpr int kPools[] = {kEftPoolTint,      kEftPoolRing,   kEftPoolStreak,   kEftPoolLightning,
                          kEftPoolTrail,     kEftPoolTether, kEftPoolShockRing};
constexpr int kPoolCount = sizeof kPools / sizeof kPools[0];
// The blocks behind the commands, at these words of the program.
constexpr uint32_t kLightningAt = 128, kTrailAt = 152, kTetherAt = 172, kShockRingAt = 200;

FIXED_ADDRESS alignas(64) uint8_t arena[1u << 20];
FIXED_ADDRESS alignas(64) uint8_t sys_area[128u << 10];
FIXED_ADDRESS alignas(4) uint8_t definition[sizeof(EftpsDef) + 8];
FIXED_ADDRESS EftpsDef* definitions[1];
FIXED_ADDRESS GmoBone bones[2];
FIXED_ADDRESS GmoBone* bone_list[2];
FIXED_ADDRESS GmoModel gmo;
FIXED_ADDRESS int16_t nodes[3];
FIXED_ADDRESS ModelInstance model;
FIXED_ADDRESS FighterObject fighter;
FIXED_ADDRESS FighterObject other;
FIXED_ADDRESS uint32_t program[240];
FIXED_ADDRESS alignas(16) SdkMat4 ring_matrix;
// The streak's block: pass 0x80 on list 18, 4 frames of 2 steps, life 8, fade-out 2, width 10.
FIXED_ADDRESS uint32_t streak_block[16];
FIXED_ADDRESS uint32_t command_count;

uint32_t f32(float v) { return __builtin_bit_cast(uint32_t, v); }
uint32_t address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
constexpr uint32_t cmd(uint32_t command, uint32_t sub, uint32_t descriptor) {
  return 90 | (command << 8) | (sub << 16) | (descriptor << 24);
}

void make_fixture() {
  auto* d = reinterpret_cast<EftpsDef*>(definition);
  d->emitter_life = 30;
  d->particle_life = 20;
  d->rate = 1.0f;
  definitions[0] = d;
  EftDataSlot& slot = GameEftSlots.slots[kSlot];
  slot.uses = 1;
  slot.defs = definitions;
  slot.def_count = 1;
  for (int b = 0; b < 2; ++b) {
    sdk_mat4_identity(reinterpret_cast<SdkMat4*>(bones[b].world));
    bone_list[b] = &bones[b];
  }
  bones[1].world[13] = 1.0f;
  gmo.bones = bone_list;
  gmo.bone_count = 2;
  nodes[0] = 2, nodes[1] = 0, nodes[2] = 1;
  model.model = &gmo;
  model.nodes = nodes;
  fighter.model = address(&model);
  other.slot = 1;
  const uint32_t streak[16] = {0, 0, 0x80, 18, 0, 4, 2, 0xFFFFFFFFu, 0x80FFFFFFu, 0, 8, 2, 0, f32(10.0f), f32(0.5f), 1};
  memcpy(streak_block, streak, sizeof streak);
  sdk_mat4_identity(&ring_matrix);
  ring_matrix.rows[3] = {0.0f, 1.0f, 0.0f, 1.0f};
}

// The blocks of the lightning, the trail ribbon, the tether and the shock ring (a ring of 12
// columns and 3 rings on the effect list, widening over 100 frames).
void write_blocks() {
  lightning_block(*reinterpret_cast<uint32_t(*)[21]>(&program[kLightningAt]));
  trail_ribbon_block(*reinterpret_cast<uint32_t(*)[18]>(&program[kTrailAt]));
  tether_block(*reinterpret_cast<uint32_t(*)[25]>(&program[kTetherAt]));
  uint32_t* ring = &program[kShockRingAt];
  const uint32_t head[14] = {0x4, kEffectList, 12, 3, 1, 0, 4, 0, 0, 100, 101, 1, 1, 0};
  memcpy(ring, head, sizeof head);
  for (uint32_t k = 14; k < 29; ++k) ring[k] = f32(static_cast<float>(k) * 0.1f);
  ring[29] = 0xFF40FF80, ring[30] = 0x8040FF80;
}

uint32_t free_records(const ItemPool* pool) {
  uint32_t n = 0;
  for (const uint32_t* link = pool->free_head; link != nullptr; link = reinterpret_cast<const uint32_t*>(*link)) ++n;
  return n;
}

// The hit's commands; the emitter is r27 after the first (descriptor 27: that register).
void write_program() {
  const uint32_t words[] = {
      cmd(25, 9, kImm), address(&fighter), kSlot, 0, 1, 10, 20, 30, 40,
      cmd(26, 1, 27), imm, f32(1.0f), imm, f32(2.0f), imm, f32(3.0f),
      cmd(26, 3, 27), 5u << 24,
      cmd(26, 6, 27), imm, 25,
      cmd(26, 12, 27), imm, 0x10, imm, 0,
      cmd(26, 24, 27), imm, f32(2.0f),
      cmd(26, 42, 27), imm, f32(0.5f),
      cmd(26, 64, 27), imm, f32(1.5f),
      cmd(26, 16, 27), f32(0.1f), f32(0.2f), f32(0.3f),
      cmd(0, 20, 0), 2, 4, 6, 0xFF8040C0u, f32(1.1f),
      cmd(2, 1, kImm), address(&fighter), imm, address(&model),
      cmd(3, 10, kImm), address(&fighter), imm, address(&model), imm, address(streak_block), 1, 0, 0, 0,
      cmd(7, 0, kImm), address(&fighter), imm, address(&model), 0, 1, 0, 0, kLightningAt * 4,
      cmd(15, 0, kImm), address(&fighter), imm, 0, kTrailAt * 4, 0, f32(1.0f), f32(2.0f), f32(3.0f), 3, 2,
      cmd(6, 0, kImm), address(&fighter), imm, address(&model), imm, address(&model), kTetherAt * 4,
      cmd(21, 1, kImm), address(&ring_matrix), kShockRingAt * 4,
      cmd(31, 0, kImm), kHitSignal, imm, 0xFFFFFFFFu, imm, address(&fighter), imm, kEffectList,
      cmd(25, 4, 0),
  };
  static_assert(sizeof words <= kLightningAt * 4);
  memcpy(program, words, sizeof words);
  write_blocks();
  command_count = 18;
}

void run_hit(EftScript* s) {
  const SdkVec3 at = {0.0f, 1.0f, 0.0f};
  EftSpawnHitEffect(&fighter, &other, &at, nullptr, nullptr, kHitKind, -1, nullptr);
  uint32_t* pc = program;
  for (uint32_t i = 0; i < command_count && pc != nullptr; ++i) pc = EftRunOp(s, s->threads[0], pc);
}

}  // namespace

extern "C" void test_main(void) {
  uint32_t frames = 0;
  if (guest_input_read(&frames, sizeof frames) == 0) {
    result_put(0xFFFFFFFFu);
    return;
  }
  HeapInit(&MainHeap, arena, sizeof arena - 16);
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  TaskInit();
  MathInitTables();
  EftSystemInit();
  make_fixture();
  write_program();
  EftScript* s = EftScriptStart(0, 0, 0, 18);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  int32_t* r = s->threads[0]->r;
  r[5] = static_cast<int32_t>(f32(0.0f)), r[6] = static_cast<int32_t>(f32(1.0f)), r[7] = static_cast<int32_t>(f32(0.0f));
  uint32_t free_before[kPoolCount];
  for (int i = 0; i < kPoolCount; ++i) free_before[i] = free_records(GameEffects.pools[kPools[i]]);
  bool back = true;
  uint32_t frames_done = 0;
  for (; frames_done < frames; ++frames_done) {
    for (int h = 0; h < kHitsPerFrame; ++h) run_hit(s);
    if ((s->flags & kEftFaulted) != 0) break;
    // Every hit made one object of each kind.
    for (int i = 0; i < kPoolCount; ++i) {
      back = back && free_records(GameEffects.pools[kPools[i]]) + kHitsPerFrame == free_before[i];
    }
    EftKillAll();
    TaskRunAll();
  }
  for (int i = 0; i < kPoolCount; ++i) back = back && free_records(GameEffects.pools[kPools[i]]) == free_before[i];
  result_put(frames_done);
  result_put(command_count);
  result_put(static_cast<uint32_t>(GameEftCounts.emitters));
  result_put(back ? 1 : 0);
}
