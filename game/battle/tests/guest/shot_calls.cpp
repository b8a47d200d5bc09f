// The shot system's entries that the tests call one at a time, with a fighter's shot list
// made ready the way the fighter's state reset makes it.
#include <stdint.h>

#include "battle/battle_state.h"
#include "battle/shots/attack_pass.h"
#include "battle/shots/shot_bounce.h"
#include "battle/shots/shot_checks.h"
#include "battle/shots/shot_effect.h"
#include "battle/shots/shot_gather.h"
#include "battle/shots/shot_kinds.h"
#include "battle/shots/shot_launch.h"
#include "battle/shots/shot_life.h"
#include "battle/shots/shot_package.h"
#include "battle/shots/shot_merge.h"
#include "battle/shots/shot_params.h"
#include "battle/shots/shot_prepare.h"
#include "battle/shots/shot_pool.h"
#include "battle/shots/shot_queries.h"
#include "battle/shots/shot_setup.h"
#include "battle/shots/shot_spawn.h"
#include "battle/shots/shot_stage.h"
#include "battle/shots/shot_task.h"
#include "battle/shots/shot_targets.h"
#include "core/base/heap.h"
#include "core/base/math_rotations.h"
#include "core/base/math_utils.h"
#include "core/base/pool_links.h"
#include "core/base/task.h"
#include "files/entry_list.h"
#include "fighters/stage_arena.h"
#include "guest_test.h"
#include "shot_sets.h"

extern "C" {

// The main heap's whole storage, 1u << 20 or 1,048,576 bytes, starting on a 64-byte boundary.
// shot_heap_start hands all of it to MainHeap, so it has to run before ShotPoolInit or anything
// else that takes heap blocks. Calling it again gives the heap the same bytes, so blocks and pools
// from before that call can't be counted on afterwards.
uint8_t shot_arena[1u << 20] __attribute__((aligned(64)));

// A main heap that holds both shot pools.
void shot_heap_start(void) { HeapInit(&MainHeap, shot_arena, sizeof shot_arena); }

// One frame of the shot's task: its step message (its state and the shot's words tell the rest).
int shot_task_step(ShotTaskWork* task) { return ShotTask(reinterpret_cast<uint8_t*>(task) + 4, kTaskStep); }
// A message to the shot's task.
int shot_task_send(ShotTaskWork* task, uint32_t message) { return ShotTask(reinterpret_cast<uint8_t*>(task) + 4, message); }
// The kind's update handler once; the heading's bits.
uint32_t shot_update_bits(ShotTaskWork* task) {
  // This runs the handler for real, so two calls are two updates of the shot and not two readings
  // of one heading.
  const float heading = ShotRunUpdate(task);
  // The float's bit pattern goes back unchanged in an integer word, so a test can compare headings
  // exactly: 1.0f comes back as 0x3F800000. A numeric conversion would lose the fraction, turning
  // 0.5f into 0.
  return __builtin_bit_cast(uint32_t, heading);
}

// The shot's set made a sphere set of one sphere of the radius on the task's drawn matrix,
// its window open, with the damage.
void shot_arm_sphere(ShotObject* s, uint32_t radius, int32_t damage) {
  // The radius arrives as a float's bits, while the damage is a plain integer. For a radius of 0.5
  // the caller passes 0x3F000000; passing the integer 1 would give a radius of about 1.4e-45.
  shot_sphere_set(s, __builtin_bit_cast(float, radius), damage);
}

// The same with one capsule from the task's start matrix to its drawn matrix.
void shot_arm_capsule(ShotObject* s, uint32_t radius, int32_t damage) {
  // The radius is read as bits here too, so 0x3E800000 means 0.25.
  shot_capsule_set(s, __builtin_bit_cast(float, radius), damage);
}

// The fighter's shot list emptied.
void shot_list_init(FighterObject* fighter) { ListInitHead(reinterpret_cast<ListLink*>(ChrShotListHead(fighter))); }

// Defined in node_models.cpp and declared here by hand. C linkage carries no parameter types, so a
// signature changed on one side only would still link and then misread its arguments. Only the low
// bit of k picks the model: k = 2 clears and rebuilds model 0, and a fighter already given that
// model shares the rebuilt one.
void node_model(FighterObject* f, int32_t k);
// The word is an address inside the static models, so a matrix written through it stays until
// node_model rebuilds that model with identity matrices. Check for 0 before writing.
uint32_t node_model_matrix(const FighterObject* f, int32_t node);
// Needs a model given by node_model first, and a node from 0 to 15, as neither is checked. Entry 0
// of the node table is the count, so node 15 is entry 16, the last. Calling node_model again
// restores the binding.
void node_model_unbind(FighterObject* f, int32_t node);

// Puts out one address word per entry, in table order and without names, so a reader can tell
// entries apart only by position.
void shot_entries(void) {
  // Order matters here: shot_list_init is word 0, shot_heap_start word 1, PoolTake word 2. An
  // entry added or removed in the middle shifts every later word, so the reader's indices must
  // change with it; adding at the end leaves the existing ones valid. Words 23 and 24, GameShots
  // and ShotTaskPool, are addresses of data to read and must not be called.
  const void* const entries[] = {
      reinterpret_cast<const void*>(shot_list_init), reinterpret_cast<const void*>(shot_heap_start),
      reinterpret_cast<const void*>(PoolTake),
      reinterpret_cast<const void*>(PoolGive), reinterpret_cast<const void*>(ShotPoolInit),
      reinterpret_cast<const void*>(ShotResetAll), reinterpret_cast<const void*>(ShotIdTake),
      reinterpret_cast<const void*>(ShotIdRelease), reinterpret_cast<const void*>(ShotIdsReset),
      reinterpret_cast<const void*>(ShotCreate), reinterpret_cast<const void*>(ShotFree),
      reinterpret_cast<const void*>(ShotFromTaskWork), reinterpret_cast<const void*>(ShotFindByKind),
      reinterpret_cast<const void*>(ShotCountByValue), reinterpret_cast<const void*>(ShotCountByTag),
      reinterpret_cast<const void*>(ShotCountOwnKind0), reinterpret_cast<const void*>(ShotExpireByTag),
      reinterpret_cast<const void*>(ShotEndById),
      reinterpret_cast<const void*>(ShotCancelOthers), reinterpret_cast<const void*>(ChrHasNoShots),
      reinterpret_cast<const void*>(ShotBuildParams), reinterpret_cast<const void*>(ShotCopyParam),
      reinterpret_cast<const void*>(ShotApplyAttackWords), reinterpret_cast<const void*>(&GameShots),
      reinterpret_cast<const void*>(&ShotTaskPool), reinterpret_cast<const void*>(MtxFromDirection),
      reinterpret_cast<const void*>(MtxCopyRowTo), reinterpret_cast<const void*>(ShotLoadDef),
      reinterpret_cast<const void*>(ShotInitFromDef), reinterpret_cast<const void*>(ShotNotify),
      reinterpret_cast<const void*>(ShotCheckCancel), reinterpret_cast<const void*>(ShotPauseTick),
      reinterpret_cast<const void*>(StgSetBoundsMin), reinterpret_cast<const void*>(StgSetBoundsMax),
      reinterpret_cast<const void*>(ShotStartEffect), reinterpret_cast<const void*>(ChrOwnerId),
      reinterpret_cast<const void*>(ShotBounceSetup), reinterpret_cast<const void*>(ShotBounceStop),
      reinterpret_cast<const void*>(ShotIsHeld), reinterpret_cast<const void*>(ShotFramePrepare),
      reinterpret_cast<const void*>(ChrShotsFramePrepare),
      reinterpret_cast<const void*>(ShotMergeHit), reinterpret_cast<const void*>(ShotMergeFinish),
      reinterpret_cast<const void*>(ShotCountTargets), reinterpret_cast<const void*>(ShotKindSetup),
      reinterpret_cast<const void*>(shot_task_step), reinterpret_cast<const void*>(shot_task_send),
      reinterpret_cast<const void*>(shot_update_bits), reinterpret_cast<const void*>(ShotSpawn),
      reinterpret_cast<const void*>(ShotPlaceStart), reinterpret_cast<const void*>(ShotOrientLaunch),
      reinterpret_cast<const void*>(ShotAimAtTarget), reinterpret_cast<const void*>(ShotBounceStep),
      reinterpret_cast<const void*>(ShotGatherHits), reinterpret_cast<const void*>(attack_pass),
      reinterpret_cast<const void*>(BtlAttackPassAll), reinterpret_cast<const void*>(ShotHitCountReached),
      reinterpret_cast<const void*>(ShotApplyHitChange), reinterpret_cast<const void*>(ShotFrameHook),
      reinterpret_cast<const void*>(TaskCount), reinterpret_cast<const void*>(shot_arm_sphere),
      reinterpret_cast<const void*>(shot_arm_capsule),
      reinterpret_cast<const void*>(StgGetArenaCorner), reinterpret_cast<const void*>(ChrShotStagePass),
      reinterpret_cast<const void*>(ShotIsFalling), reinterpret_cast<const void*>(TaskRunAll),
      reinterpret_cast<const void*>(TaskBroadcast), reinterpret_cast<const void*>(node_model),
      reinterpret_cast<const void*>(node_model_matrix), reinterpret_cast<const void*>(node_model_unbind)};
  // Neither a count nor an end mark is written, so the reader has to know the table's length. The
  // cast keeps 32 bits of each address, which matches the 32-bit words that hold pointers
  // elsewhere, such as a fighter's model.
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
