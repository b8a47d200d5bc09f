// The fighters' entries that the tests and fuzzers call one at a time, and the set-ups of the
// stage collision system over a fixed arena.
#include <stdint.h>

#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/platform/pad_input.h"
#include "core/spine/game_records.h"
#include "battle/char_info.h"
#include "battle/player_entries.h"
#include "battle/pair_event.h"
#include "fighters/chr_commands.h"
#include "fighters/chr_conditions.h"
#include "fighters/chr_for_each.h"
#include "fighters/cpu/cpu_awareness.h"
#include "fighters/chr_face_data.h"
#include "fighters/model_parts.h"
#include "core/base/node_pool.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_status.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_tables.h"
#include "fighters/col_volume.h"
#include "fighters/fighter_input.h"
#include "fighters/input_log.h"
#include "gamedata/gd_tables.h"
#include "network/adhoc_link.h"
#include "render3d/view/view_camera.h"
#include "fighters/hit_set.h"
#include "fighters/stage_col_analyse.h"
#include "fighters/stage_col_ray.h"
#include "fighters/stage_collision.h"
#include "fighters/stage_object.h"
#include "fighters/stage_col_flags.h"
#include "fighters/stage_col_query.h"
#include "fighters/stage_col_work.h"
#include "core/base/task.h"
#include "core/base/sys_work.h"
#include "battle/battle_state.h"
#include "render3d/view/battle_camera.h"
#include "files/res_cache.h"
#include "guest_test.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

extern "C" {
uint8_t fighters_arena[1u << 20] __attribute__((aligned(64)));
uint8_t input_sys_area[0x20000] __attribute__((aligned(64)));
// The action programs' entries (action_calls.cpp), kept in the image the same way.
void action_entries(void);
void move_entries(void);
// The selection chain's entries (chain_calls.cpp).
void chain_entries(void);
// The computer player's entries (cpu_calls.cpp).
void cpu_entries(void);
}

namespace {

ResEntry resource;
// The fuzz entry's heap: the copy of the largest input and the pools (the heap clears its area).
constexpr uint32_t kFuzzHeapBytes = 192u << 10;

// The ring of blocks is whole: every link answered, the sizes adding up to the heap's area.
int32_t heap_sound() {
  uint32_t bytes = 0, blocks = 0;
  for (HeapBlock* b = MainHeap.sentinel.next; b != &MainHeap.sentinel; b = b->next) {
    if (b->next->prev != b || b->size == 0 || (b->size & 15) != 0 || ++blocks > (1u << 16)) return 0;
    bytes += b->size;
  }
  return bytes <= MainHeap.total ? 1 : 0;
}

}  // namespace

extern "C" {

// A fresh heap of `heap_bytes` and collision system; the `size` bytes at `data` stand as a
// cached resource. The heap's used blocks.
uint32_t col_start(uint32_t heap_bytes, void* data, uint32_t size) {
  HeapInit(&MainHeap, fighters_arena, heap_bytes);
  memset(&GameStageCollision, 0, sizeof GameStageCollision);
  ListInit(&GameResources.list);
  memset(&resource, 0, sizeof resource);
  resource.data = data;
  resource.size = size;
  if (data != nullptr) ListAppend(&GameResources.list, &resource.link, &resource);
  StgColInit();
  return HeapUsedBlocks(&MainHeap);
}

// StgColTerm's heap: its used blocks, or -1 when the ring is broken.
int32_t col_stop(void) {
  StgColTerm();
  return heap_sound() != 0 ? static_cast<int32_t>(HeapUsedBlocks(&MainHeap)) : -1;
}

void col_ground(const SdkVec3* point, float* out) { *out = StgColGroundHeight(point); }

// The set operations that take floats, which the host passes as words at `f`.
void hit_start_window(HitVolumeSet* set, int32_t id, int32_t clamp, const float* f) {
  HitSetStartWindow(set, id, clamp, f[0], f[1], f[2]);
}
void hit_add_capsule(HitVolumeSet* set, const SdkMat4* m1, const SdkVec3* o1, const SdkMat4* m2, const SdkVec3* o2,
                     const float* radius) {
  HitSetAddCapsule(set, m1, o1, m2, o2, *radius);
}
void hit_add_sphere(HitVolumeSet* set, const SdkMat4* matrix, const SdkVec3* offset, const float* radius) {
  HitSetAddSphere(set, matrix, offset, *radius);
}
// A sphere tested against the set the way the melee contact does: the set's ends and the
// sphere's centre found first.
int32_t hit_test_sphere_at(ColContact* contact, const HitVolumeSet* set, const void* sphere, const void* target) {
  HitSetEnds ends;
  HitSetFindEnds(&ends, set);
  SdkVec3 centre = {0.0f, 0.0f, 0.0f};
  VolGetWorldPos(&centre, sphere);
  return HitSetTestSphereAt(contact, set, &ends, sphere, &centre, target, 0, 0);
}

// The sphere moves (0 walls, 1 up-facing triangles, 2 walls without a mask) with reach and
// sample radius as words at `f`; the triangle at out_triangle.
int32_t col_move(uint32_t kind, const SdkVec3* start, const SdkVec3* end, uint32_t skip, SdkVec3* out,
                 const float* f) {
  const ColTriangle** triangle = reinterpret_cast<const ColTriangle**>(out + 2);
  if (kind == 1) return StgColMoveSphereFloor(start, end, skip, out, out + 1, triangle, f[0], f[1]);
  if (kind == 2) return StgColMoveSphereAny(start, end, out, out + 1, triangle, f[0], f[1]);
  return StgColMoveSphere(start, end, skip, out, out + 1, triangle, f[0], f[1]);
}
// The sphere sweep of radius *radius from `from` toward `to`; point and normal at `out`.
int32_t col_sweep_sphere(const float* radius, const SdkVec3* from, const SdkVec3* to, SdkVec3* out) {
  return StgColSweepSphere(*radius, from, to, out, out + 1, 0);
}
// One frame of the one-thread script program at `program` (its code at most 256 bytes), thread
// 1's r2-r4 given; its r19.
uint32_t col_run_script(const void* program, uint32_t size, uint32_t r2, uint32_t r3, uint32_t r4) {
  alignas(16) static uint8_t copy[256];
  static SeqContext context;
  if (size > sizeof copy) return 0xFFFFFFFFu;
  memcpy(copy, program, size);
  SeqVmInit();
  SeqInit(&context, copy, nullptr, 0, nullptr);
  context.records[1].r[2] = r2;
  context.records[1].r[3] = r3;
  context.records[1].r[4] = r4;
  SeqRunFrame(&context, 0);
  const uint32_t result = context.records[1].r[kSeqResult];
  SeqFree(&context, 0);
  return result;
}
// A gather into channel 1 (walls or floors) with reach f[0] and, when `limited`, height limit
// f[1]; the candidates' count.
int32_t col_gather(uint32_t walls, uint32_t skip, uint32_t limited, const SdkVec3* point, const float* f) {
  StgColResetCandidates(1);
  const float* limit = limited != 0 ? f + 1 : nullptr;
  walls != 0 ? StgColGatherWalls(1, skip, limit, point, f[0]) : StgColGatherFloors(1, skip, limit, point, f[0]);
  return StgColCandidateCount(1);
}

// The push-out sweep of two spheres against one triangle into channel 1's first contact (its
// contacts reset first, the sweep radius the game's start-up sets): `in` holds start, end, both
// centres and both radii as words.
int32_t col_sweep_b(const ColPart* part, const ColTriangle* triangle, const float* in, int32_t probes) {
  StgColResetContacts(1);
  StgColSetSweepRadius(STG_COL_DEFAULT_SWEEP_RADIUS);
  const SdkVec3* v = reinterpret_cast<const SdkVec3*>(in);
  return StgColSweepPartB(part, triangle, StgColContacts(1), 2, v + 2, in + 12, v, v + 1, nullptr, nullptr, probes);
}

// The decision over channel 1's contacts as the host wrote them, with the summary given (the
// valid count taken from the records).
struct DecideSummary {
  int32_t edges, sweep_marks, nearest_count;
  float nearest_distance, nearest_radius;
  SdkVec3 nearest_point, start, end;
};
int32_t col_decide(const DecideSummary* in) {
  StageCollision& c = GameStageCollision;
  StgColContact* contacts = StgColContacts(1);
  c.valid_contacts = 0;
  for (int32_t i = 0; i < c.capacity; ++i) {
    if ((contacts[i].flags & kStgColContactValid) == kStgColContactValid) ++c.valid_contacts;
  }
  c.edge_contacts = in->edges;
  c.sweep_marks = in->sweep_marks;
  c.nearest_count = in->nearest_count;
  c.nearest_distance = in->nearest_distance;
  c.nearest_radius = in->nearest_radius;
  c.nearest_point = in->nearest_point;
  return StgColDecide(contacts, &in->end, &in->start);
}

// StgColSetSpherePart with its radius as a word at `radius`.
void col_sphere_part(StageCollisionObject* object, int32_t i, const SdkMat4* matrix, const SdkVec3* offset,
                     const float* radius, uint32_t extra) {
  StgColSetSpherePart(object, i, matrix, offset, *radius, extra);
}

// A fresh task ring and battle record for the stage's tests; the battle record's address.
uint32_t stage_start(void) {
  TaskInit();
  memset(&GameBattle, 0, sizeof GameBattle);
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&GameBattle));
}
// A task that counts the stage event messages it is sent (work word 0) and keeps the stage
// event word each one found (word 1); its work, from a fresh heap.
int stage_listen(void* work, uint32_t message) {
  uint32_t* words = static_cast<uint32_t*>(work);
  if (message == kStageEventMessage) ++words[0], words[1] = GameSysWork.stage_event_word;
  return 0;
}
uint32_t stage_listener(void) {
  HeapInit(&MainHeap, fighters_arena, kFuzzHeapBytes);
  uint32_t* work = static_cast<uint32_t*>(TaskCreate(10, stage_listen, 8));
  if (work != nullptr) work[0] = 0, work[1] = 0;
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(work));
}
// StgTintByDistance with far and near as words at `f`.
void stage_tint(const uint8_t* a, const uint8_t* b, const SdkVec3* centre, const float* f) {
  StgTintByDistance(a, b, centre, f[0], f[1]);
}

// Every clash of set `a` against `b` with the property words `b_words` (`count` of them):
// ClashWinner's result at out[i], ClashWinnerByLevel's at out[count + i].
void hit_clashes(const HitVolumeSet* a, HitVolumeSet* b, const uint32_t* b_words, uint32_t count, uint8_t* out) {
  for (uint32_t i = 0; i < count; ++i) {
    b->flags_b = b_words[i];
    b->level = static_cast<int32_t>(i % 4);
    b->strength = static_cast<int32_t>(i % 3);
    out[i] = static_cast<uint8_t>(HitSetClashWinner(a, b));
    out[count + i] = static_cast<uint8_t>(HitSetClashWinnerByLevel(a, b));
  }
}

// Bytes as a ".col" built in place and as a copy, queried from `points` (`count` of them)
// and freed; 1 when the heap stayed whole.
int32_t col_fuzz(void* data, uint32_t size, const SdkVec3* points, uint32_t count) {
  col_start(kFuzzHeapBytes, data, size);
  StageCollisionObject* copy = StgColCreateFromData(data, kStgColEnabled, 1);
  StageCollisionObject* in_place = StgColCreateFromData(data, kStgColEnabled, 0);
  const SdkVec3 down = {0.0f, -1.0f, 0.0f};
  for (uint32_t i = 0; i < count; ++i) {
    SdkVec3 at, normal;
    StgColGroundHeight(&points[i]);
    StgColRayCast(&points[i], &down, &at, &normal);
  }
  StgColFree(copy);
  StgColFree(in_place);
  return col_stop() >= 0 ? 1 : 0;
}

// The input tests' start: the system heap with the maths tables, the game's tables (the
// button presets among them).
uint32_t input_start(void) {
  HeapInit(&SysHeap, input_sys_area, sizeof input_sys_area);
  MathInitTables();
  GdTablesInit();
  return 1;
}

// A fresh heap and node pool, and an awareness record for the fighter with `nodes` nodes in
// each of lists 0, 1 and 13; the heap's used blocks before the record.
uint32_t awareness_start(FighterObject* f, uint32_t nodes) {
  HeapInit(&MainHeap, fighters_arena, kFuzzHeapBytes);
  NodeInit();
  const uint32_t before = HeapUsedBlocks(&MainHeap);
  auto* record = static_cast<CpuAwareness*>(HeapAlloc(&MainHeap, sizeof(CpuAwareness)));
  memset(record, 0, sizeof *record);
  constexpr int32_t kLists[] = {0, 1, 13};
  for (int32_t list : kLists) {
    for (uint32_t i = 0; i < nodes; ++i) record->lists[list] = i == 0 ? NodeNew() : NodeAppend(record->lists[list]);
  }
  f->cpu_awareness = reinterpret_cast<uint32_t>(record);
  return before;
}
uint32_t nodes_in_use(void) {
  uint32_t n = 0;
  for (const Node& node : NodePool) n += node.in_use != 0 ? 1 : 0;
  return n;
}
uint32_t heap_used_blocks(void) { return HeapUsedBlocks(&MainHeap); }

// The meters' float answers at `out`: the penalty factors of kinds 0, 1 and 2, the counter
// scale and the usage cost.
void meter_floats(const FighterObject* f, float* out) {
  out[0] = ChrPenaltyFactor(f, 0);
  out[1] = ChrPenaltyFactor(f, 1);
  out[2] = ChrPenaltyFactor(f, 2);
  out[3] = ChrCounterScale(f);
  out[4] = ChrUsageCost(f);
}

// The entries' addresses: the link keeps what the program's start reaches.
void test_main(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(ColTest),        reinterpret_cast<const void*>(ColTestContact),
      reinterpret_cast<const void*>(col_start),      reinterpret_cast<const void*>(col_stop),
      reinterpret_cast<const void*>(col_ground),     reinterpret_cast<const void*>(col_fuzz),
      reinterpret_cast<const void*>(StgColCreateFromData), reinterpret_cast<const void*>(StgColFree),
      reinterpret_cast<const void*>(StgColRayCast),  reinterpret_cast<const void*>(StgColAllocObject),
      reinterpret_cast<const void*>(StgColLevel),    reinterpret_cast<const void*>(hit_clashes),
      reinterpret_cast<const void*>(HitSetInitCapsules), reinterpret_cast<const void*>(HitSetInitSpheres),
      reinterpret_cast<const void*>(hit_start_window), reinterpret_cast<const void*>(HitSetSetOwner),
      reinterpret_cast<const void*>(hit_add_capsule), reinterpret_cast<const void*>(hit_add_sphere),
      reinterpret_cast<const void*>(hit_test_sphere_at),
      reinterpret_cast<const void*>(HitSetDirFromAngles), reinterpret_cast<const void*>(HitSetTick),
      reinterpret_cast<const void*>(HitSetCloseAndHold), reinterpret_cast<const void*>(HitSetGetVolume),
      reinterpret_cast<const void*>(HitSetStorePositions), reinterpret_cast<const void*>(HitSetFindGroundContact),
      reinterpret_cast<const void*>(HitSetStageSweep),
      reinterpret_cast<const void*>(HitSetTestVolume), reinterpret_cast<const void*>(HitSetTestSets),
      reinterpret_cast<const void*>(HitSetCountHit), reinterpret_cast<const void*>(HitSetMarkHit),
      reinterpret_cast<const void*>(HitSetCanHit),
      reinterpret_cast<const void*>(HitSetReset),    reinterpret_cast<const void*>(ListInitHead),
      reinterpret_cast<const void*>(ListInsertAfter), reinterpret_cast<const void*>(ListUnlinkKeep),
      reinterpret_cast<const void*>(BumpAlloc),      reinterpret_cast<const void*>(stage_start),
      reinterpret_cast<const void*>(stage_tint),     reinterpret_cast<const void*>(StgObjectInit),
      reinterpret_cast<const void*>(StgSetBoundsMax), reinterpret_cast<const void*>(StgSetBoundsMin),
      reinterpret_cast<const void*>(StgInBounds),    reinterpret_cast<const void*>(StgEventRequest),
      reinterpret_cast<const void*>(StgEventTake),   reinterpret_cast<const void*>(StgTintRestore),
      reinterpret_cast<const void*>(StgCameraOctant), reinterpret_cast<const void*>(StgFighterRecordSum),
      reinterpret_cast<const void*>(StgLoad),        reinterpret_cast<const void*>(StgUnload),
      reinterpret_cast<const void*>(&GameCamera),    reinterpret_cast<const void*>(&GameSysWork),
      reinterpret_cast<const void*>(&GameStageBounds), reinterpret_cast<const void*>(col_move),
      reinterpret_cast<const void*>(col_gather),     reinterpret_cast<const void*>(StgColCandidates),
      reinterpret_cast<const void*>(StgColContacts), reinterpret_cast<const void*>(StgColAllocParts),
      reinterpret_cast<const void*>(StgColSetPartVolume), reinterpret_cast<const void*>(col_sphere_part),
      reinterpret_cast<const void*>(StgColAddToScene), reinterpret_cast<const void*>(StgColGiveId),
      reinterpret_cast<const void*>(StgColReleaseId), reinterpret_cast<const void*>(StgColObjSetFlags),
      reinterpret_cast<const void*>(StgColObjSetFlagsByName), reinterpret_cast<const void*>(StgColObjSetAllFlags),
      reinterpret_cast<const void*>(col_sweep_b),    reinterpret_cast<const void*>(col_decide),
      reinterpret_cast<const void*>(col_sweep_sphere), reinterpret_cast<const void*>(col_run_script),
      reinterpret_cast<const void*>(stage_listener),
      reinterpret_cast<const void*>(&GameStageCollision),
      reinterpret_cast<const void*>(ChrReadPadButtons), reinterpret_cast<const void*>(fighter_input_from_pad),
      reinterpret_cast<const void*>(ChrMapPadButtons), reinterpret_cast<const void*>(ChrButtonHeldFrames),
      reinterpret_cast<const void*>(ChrInputLogRecord), reinterpret_cast<const void*>(ChrInputLogPlay),
      reinterpret_cast<const void*>(ChrInputLogClear), reinterpret_cast<const void*>(ChrLoadButtonPreset),
      reinterpret_cast<const void*>(PlayerOptSet),  reinterpret_cast<const void*>(GdTablesInit),
      reinterpret_cast<const void*>(input_start),
      reinterpret_cast<const void*>(AdhocSetLinkKind), reinterpret_cast<const void*>(AdhocSetSessionForm),
      reinterpret_cast<const void*>(&GamePads),     reinterpret_cast<const void*>(&GameOptions),
      reinterpret_cast<const void*>(&GameInputLog), reinterpret_cast<const void*>(&GameView),
      reinterpret_cast<const void*>(ChrGetSideLeader), reinterpret_cast<const void*>(ChrIsSideLeader),
      reinterpret_cast<const void*>(ChrPairSlot),   reinterpret_cast<const void*>(ChrGetActiveInPair),
      reinterpret_cast<const void*>(ChrGetTargetOfPlayer), reinterpret_cast<const void*>(ChrGetByPlayer),
      reinterpret_cast<const void*>(ChrGetBySlot),  reinterpret_cast<const void*>(ChrCountTeamFlags),
      reinterpret_cast<const void*>(ChrGetTeamFirst), reinterpret_cast<const void*>(&ObjectSlotTable),
      reinterpret_cast<const void*>(&GameTeamHeads), reinterpret_cast<const void*>(&ChrSideLeaders),
      reinterpret_cast<const void*>(ChrInBoostMode), reinterpret_cast<const void*>(&GameEventBlock),
      reinterpret_cast<const void*>(ChrBindCommands), reinterpret_cast<const void*>(ChrMatchCommands),
      reinterpret_cast<const void*>(ChrFilterInput), reinterpret_cast<const void*>(ChrCommandConditions),
      reinterpret_cast<const void*>(ChrCancelReady), reinterpret_cast<const void*>(ChrMatchButtonTable),
      reinterpret_cast<const void*>(ChrSelectButtonMove), reinterpret_cast<const void*>(ChrDefaultButtonTableInit),
      reinterpret_cast<const void*>(&GameOptions), reinterpret_cast<const void*>(&CharInfoTable),
      reinterpret_cast<const void*>(ChrSetPenaltyLevel), reinterpret_cast<const void*>(ChrAddStatMod),
      reinterpret_cast<const void*>(ChrGetStatMod), reinterpret_cast<const void*>(ChrSetUsageCounter),
      reinterpret_cast<const void*>(ChrDamageGuardMeter), reinterpret_cast<const void*>(ChrRefillGuardMeter),
      reinterpret_cast<const void*>(ChrEndRevival), reinterpret_cast<const void*>(ChrSetRevival),
      reinterpret_cast<const void*>(meter_floats), reinterpret_cast<const void*>(awareness_start),
      reinterpret_cast<const void*>(nodes_in_use), reinterpret_cast<const void*>(heap_used_blocks),
      reinterpret_cast<const void*>(CpuAwarenessDestroy), reinterpret_cast<const void*>(ModelPartApplyPreset),
      reinterpret_cast<const void*>(ModelPartIsShown), reinterpret_cast<const void*>(ModelPartShow),
      reinterpret_cast<const void*>(ChrFaceAnimStart), reinterpret_cast<const void*>(ChrBlinkTick),
      reinterpret_cast<const void*>(ChrStatusAdd), reinterpret_cast<const void*>(ChrStatusReset),
      reinterpret_cast<const void*>(ChrStatusExpire), reinterpret_cast<const void*>(ChrStatusDrain),
      reinterpret_cast<const void*>(ChrStatusAddStack), reinterpret_cast<const void*>(ChrTickTimedStates),
      reinterpret_cast<const void*>(ChrApplyTimedState), reinterpret_cast<const void*>(ChrClearTimedStates),
      reinterpret_cast<const void*>(ChrGetTimedStateFrames), reinterpret_cast<const void*>(&GamePlayerEntries),
      reinterpret_cast<const void*>(ChrTablesInit), reinterpret_cast<const void*>(ChrSlotRegister),
      reinterpret_cast<const void*>(ChrTeamLink)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
  action_entries();
  move_entries();
  chain_entries();
  cpu_entries();
}

}  // extern "C"
