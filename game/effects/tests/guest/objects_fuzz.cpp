// The effect objects' fuzz run: bytes choose how many objects and their kinds (all eighteen
// kinds here) and fill their blocks, then the two bones they may follow; the objects step 90 frames with the draw passes
// into a small display list and kill signals taken from the bytes, then everything is ended;
// every pool must be full and the heap as it was. A run starts from the state eft_objects_setup
// leaves (the fuzzer goes back to a copy of it before every input).
#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/objects/eft_beam.h"
#include "effects/objects/eft_chain_band.h"
#include "effects/objects/eft_emit_trail.h"
#include "effects/objects/eft_object.h"
#include "effects/objects/eft_ring_band.h"
#include "effects/objects/eft_ripple.h"
#include "effects/objects/eft_screen_wave.h"
#include "effects/objects/eft_shards.h"
#include "effects/objects/eft_shatter.h"
#include "effects/objects/eft_shock_ring.h"
#include "effects/objects/eft_tether.h"
#include "effects/objects/eft_tint.h"
#include "effects/objects/spawn.h"
#include "effects/system/eft_kills.h"
#include "effects/system/effect_system.h"
#include "guest_test.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"

extern "C" {
FighterObject* eft_objects_owner(void);
ModelInstance* eft_objects_model(int32_t count);
uint32_t eft_objects_pool_free(int32_t index);
uint32_t eft_objects_trail_blocks_free(void);
}

namespace {

constexpr uint32_t kBlockWords = 64, kLargeBlockWords = 128, kObjects = 8, kFrames = 90, kKillEvery = 16, kListWords = 2048;
constexpr uint32_t kPasses[] = {0x10, 0x40, 0x80, 0x400000};
constexpr uint32_t kEffectList = 18;

// Each built kind's pool and its record count.
struct PoolCount {
  int pool;
  uint32_t count;
};
constexpr PoolCount kPools[] = {
    {kEftPoolTint, 8},         {kEftPoolRingBand, 16},    {kEftPoolTether, 14},      {kEftPoolScreenWave, 2},
    {kEftPoolRipple, 4},       {kEftPoolTrail, 8},        {kEftPoolRing, 64},        {kEftPoolRingItems, 128},
    {kEftPoolSwing, 16},       {kEftPoolSwingEdges, 48},  {kEftPoolStreak, 50},      {kEftPoolLightning, 16},
    {kEftPoolBolts, 128},      {kEftPoolBoltPoints, 400}, {kEftPoolSplineBand, 8},   {kEftPoolSplineNodes, 10},
    {kEftPoolEmitTrail, 9},    {kEftPoolShatter, 20},     {kEftPoolShards, kEftShards}, {kEftPoolShockRing, 30},
    {kEftPoolBeam, 32},        {kEftPoolWeaponTrail, 8},  {kEftPoolStrands, 24},     {kEftPoolStrandRecords, 120}};
constexpr uint32_t kSmall = 64, kPoints = 8, kChainBones = 4;

FIXED_ADDRESS alignas(16) uint32_t list[kListWords];
SdkMat4 bones[2];

struct Reader {
  const uint8_t* at;
  const uint8_t* end;
  uint8_t byte() { return at < end ? *at++ : 0; }
  uint32_t word() {
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w |= static_cast<uint32_t>(byte()) << (8 * i);
    return w;
  }
};

// The kinds with a large block (kind bit 0x80): its counts kept small, its tables and control
// points inside it.
void spawn_large(Reader& r, uint8_t kind, FighterObject* owner) {
  uint32_t block[kLargeBlockWords];
  for (uint32_t& w : block) w = r.word();
  SdkMat4 placement;
  sdk_mat4_identity(&placement);
  placement.rows[3] = {__builtin_bit_cast(float, block[90]), 0.0f, 0.0f, 1.0f};
  switch (kind % 6) {
    case 0:
      block[1] = kEffectList;
      block[2] %= kSmall, block[3] %= kSmall, block[31] %= 5;
      block[32 + block[31]] %= 5;
      EftShatterCreate(&placement, block);
      break;
    case 1:
      block[1] = kEffectList;
      block[2] %= kSmall, block[3] %= kSmall;
      EftShockRingCreate(&placement, block);
      break;
    case 2:
      block[1] %= kPoints, block[2] %= kPoints;
      EftBeamCreate(owner, 0, (kind >> 5) % 4, block, block + 48);
      break;
    case 3:  // nodes of a small model, some outside it
      block[3] = kEffectList, block[9] %= kPoints, block[19] = static_cast<uint32_t>(static_cast<int32_t>(block[19]) % 5);
      block[4] %= kChainBones + 1;
      for (uint32_t i = 0; i < 4; ++i) block[48 + 4 * i] %= kChainBones + 1;
      EftChainBandCreate(owner, eft_objects_model(kChainBones), block, block + 48);
      break;
    case 4: {  // node groups over a small model, some nodes outside it; radii after them
      GameSysWork.draw_enable |= 0x8;
      block[7] %= 8, block[8] %= kSmall;
      int32_t* groups = reinterpret_cast<int32_t*>(block + 64);
      for (uint32_t i = 0; i < 15; ++i) groups[i] = static_cast<int32_t>(block[64 + i] % 7) - 2;
      groups[15] = -2;
      EftSpawnStrands(owner, eft_objects_model(kChainBones), nullptr, block, groups,
                      reinterpret_cast<const float*>(block + 100));
      break;
    }
    default:
      block[1] &= ~0x1000u;
      block[0x64 / 4] %= kPoints, block[0x68 / 4] %= kPoints;
      for (uint32_t at = 0xe8; at <= 0xf4; at += 4) block[at / 4] = 4 * (64 + block[at / 4] % 8);
      block[block[0xf0 / 4] / 4] %= 4;
      EftSpawnWeaponTrail(owner, nullptr, nullptr, nullptr, block);
      break;
  }
}

// The kinds that follow a point or a chain: their nodes are the two bones; counts that set a
// loop's length per frame (sub-steps, samples) are kept to a byte's worth.
void spawn_more(uint8_t kind, FighterObject* owner, uint32_t* block) {
  switch (kind % 12) {
    case 5: {
      EftTrail* t = EftSpawnTrailRibbon(owner, nullptr, 0, nullptr, block);
      if (t == nullptr) break;
      t->matrix = &bones[(kind >> 6) & 1];
      t->sample_count = static_cast<int32_t>(block[18] & 0xFF);
      t->samples_per_frame = static_cast<int32_t>(block[19] & 0xF);
      break;
    }
    case 6:
      block[3] = kEffectList;
      block[5] &= 0x3;  // the circles' entries within the block
      EftSpawnRing(owner, nullptr, block, block + 25);
      break;
    case 7: {
      block[3] = kEffectList;
      block[4] &= 0x7, block[7] &= 0xF;  // the edges' entries within the block
      EftSwing* s = EftSpawnSwing(owner, nullptr, block, block + 13);
      for (EftObjLink* l = s != nullptr ? s->edges.next : nullptr; l != nullptr && l != &s->edges; l = l->next) {
        static_cast<EftSwingEdge*>(l->data)->node_matrix = &bones[((kind >> 6) & 1) ^ 1];
      }
      break;
    }
    case 8: {
      block[3] = kEffectList;
      EftStreak* s = EftSpawnStreak(owner, nullptr, block, block + 16);
      if (s != nullptr) s->node_matrix = &bones[0];
      break;
    }
    case 9: {
      EftLightning* e = EftSpawnLightning(owner, nullptr, 0, block, block + 21);
      if (e == nullptr) break;
      e->start_node = &bones[0];
      e->direction_node = &bones[1];
      break;
    }
    case 10: {
      EftSplineBand* b = EftSpawnSplineBand(owner, nullptr, block, block + 10);
      for (EftObjLink* l = b != nullptr ? b->nodes.next : nullptr; l != nullptr && l != &b->nodes; l = l->next) {
        static_cast<EftSplineNode*>(l->data)->matrix = &bones[block[10] & 1];
      }
      break;
    }
    default: {
      // Its own still matrix: a followed point's walk runs one spacing at a time.
      static SdkMat4 still;
      sdk_mat4_identity(&still);
      EftEmitTrailParams p;
      __builtin_memcpy(&p, block, sizeof p);
      p.matrix = &still;
      p.sub_steps &= 0xF;
      EftEmitTrail* t = EftEmitTrailCreate(&p);
      EftEmitTrailAddChoice(t, reinterpret_cast<const EftEmitChoice*>(block + 13));
      EftEmitTrailAddKillCode(t, owner, static_cast<int32_t>(block[17]));
      EftEmitTrailSetConditions(t, owner, block + 18);
      break;
    }
  }
}

void spawn(Reader& r) {
  const uint8_t kind = r.byte();
  FighterObject* owner = (kind & 0x10) != 0 ? eft_objects_owner() : nullptr;
  if ((kind & 0x80) != 0) {
    spawn_large(r, kind, owner);
    return;
  }
  uint32_t block[kBlockWords];
  for (uint32_t& w : block) w = r.word();
  switch (kind % 12) {
    case 0:
      block[3] = kEffectList;
      EftSpawnTint(nullptr, owner, (kind >> 5) % 3, block);
      break;
    case 1: {
      block[2] = kEffectList;
      EftRingBand* band = EftSpawnRingBand(block);
      if (band != nullptr && (kind & 0x20) != 0) band->node_matrix = &bones[0];
      break;
    }
    case 2: {
      block[0] |= kEftTetherNoBones;
      EftTether* t = EftSpawnTether(owner, nullptr, nullptr, block);
      if (t == nullptr) break;
      if ((kind & 0x20) != 0) t->end_a = &bones[0];
      if ((kind & 0x40) != 0) t->end_b = &bones[1];
      break;
    }
    case 3:
      block[1] = kEffectList;
      EftSpawnScreenWave(owner, block, 0);
      break;
    case 4: {
      block[3] = kEffectList;
      EftRipple* ripple = EftSpawnRipple(owner, nullptr, 0, nullptr, block);
      if (ripple != nullptr && (kind & 0x20) != 0) ripple->node_matrix = &bones[1];
      break;
    }
    default:
      spawn_more(kind, owner, block);
      break;
  }
}

}  // namespace

extern "C" {

// 0 when everything ended cleanly; else bit 0 a pool not full, bit 1 a heap block kept.
uint32_t eft_objects_fuzz(const uint8_t* bytes, uint32_t size) {
  Reader r = {bytes, bytes + size};
  const uint32_t used = HeapUsedBlocks(&MainHeap);
  const uint32_t objects = r.byte() % (kObjects + 1);
  for (uint32_t i = 0; i < objects; ++i) spawn(r);
  float* bone_words = &bones[0].rows[0].x;
  for (uint32_t i = 0; i < 32; ++i) bone_words[i] = __builtin_bit_cast(float, r.word());
  for (uint32_t frame = 0; frame < kFrames; ++frame) {
    TaskRunAll();
    ge_list_begin(gu_list(), list, kListWords);
    for (uint32_t pass : kPasses) TaskSendList(kEffectList, pass, 0);
    if (frame % kKillEvery != kKillEvery - 1) continue;
    GameSysWork.kill_target = r.word();
    GameSysWork.kill_code = r.word();
    GameSysWork.task_message.code = r.word();
    TaskBroadcast(kTaskMsgKill);
  }
  // Kinds with a survive flag outlast the kill-all; the end message ends them.
  EftKillAll();
  TaskSendList(kEffectList, kEftObjEndMessage, 0);
  TaskRunAll();
  HeapCheck(&MainHeap);
  uint32_t findings = 0;
  for (const PoolCount& p : kPools) {
    if (eft_objects_pool_free(p.pool) != p.count) findings |= 1;
  }
  if (eft_objects_trail_blocks_free() != 12) findings |= 1;
  if (HeapUsedBlocks(&MainHeap) != used) findings |= 2;
  return findings;
}

}  // extern "C"
