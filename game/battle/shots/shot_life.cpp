/*
 * Takes shot records from a shared pool and gives them back. ShotCreate clears a record, appends
 * it to the owner's shot list, copies the creation words, and assigns an id; ShotKindSetup can
 * then give it a task. ShotFree undoes the id, the stage object, the hit set and the list link
 * before the record returns to the pool. It does not delete the task, which the end handlers do
 * separately.
 */
#include "battle/shots/shot_life.h"

#include "battle/chr_aim_target.h"
#include "battle/shots/shot_pass_cache.h"
#include "battle/shots/shot_pool.h"
#include "core/base/pool_links.h"
#include "fighters/hit_set.h"
#include "fighters/stage_collision.h"
#include "files/entry_list.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kNoAimTarget = 0x100000;  // state: no aim target existed at creation

// Runs after the record is cleared, because time_step and change_at start from values other than
// zero.
void take_creation_words(ShotObject* s, const ShotParams* p) {
  s->class_flags = p->class_flags;
  s->mode_flags = p->mode_flags;
  s->behaviour_flags = p->behaviour_flags;
  s->value_72 = p->value_160;
  s->time_step = 1.0f;
  s->volume_scale = p->volume_scale;
  s->reaction_ids[0] = p->reaction_ids[0];
  s->reaction_ids[1] = p->reaction_ids[1];
  s->change_at = -1;
  s->value_1088 = p->value_168;
  s->bounce_count = p->bounce_count;
  s->bounce_timing = p->bounce_timing;
  s->bounce_scaled[0] = 0.01f * static_cast<float>(p->bounce_hundredths[0]);
  s->bounce_scaled[1] = 0.01f * static_cast<float>(p->bounce_hundredths[1]);
  s->bounce_gravity_2 = p->bounce_gravity;
  s->bounce_shortening = p->bounce_shortening;
  s->bounce_reach_factor = p->bounce_reach_factor;
}

}  // namespace

extern "C" {

ShotObject* ShotCreate(FighterObject* owner, int32_t kind, int32_t effect_type, int32_t effect_number, uint32_t model,
                       const ShotParams* params) {
  // A missing pool or owner gives null, but params is read without a check and must be valid.
  if (GameShots.pool == nullptr || owner == nullptr) return nullptr;
  auto* shot = reinterpret_cast<ShotObject*>(PoolTake(reinterpret_cast<uint32_t*>(&GameShots.pool->free_head)));
  if (shot == nullptr) return nullptr;
  // The first four bytes keep what PoolTake left in them.
  memset(reinterpret_cast<uint8_t*>(shot) + 4, 0, kShotObjectBytes - 4);
  ShotRefreshStale(shot);  // a record made again within a pass is neither fresh nor measured
  ListAppend(reinterpret_cast<ListLink*>(ChrShotListHead(owner)), reinterpret_cast<ListLink*>(&shot->node), shot);
  take_creation_words(shot, params);
  shot->kind = kind;
  shot->effect_type = effect_type;
  shot->effect_number = effect_number;
  shot->owner = owner;
  shot->model = model;
  shot->id = ShotIdTake();
  shot->attack_id = owner->action;
  if (ChrGetAimTarget(owner) == nullptr) shot->state |= kNoAimTarget;
  GameShots.last_created = shot;
  return shot;
}

void ShotFree(ShotObject* shot) {
  shot->class_flags = 0;
  ShotIdRelease(shot->id);
  if (shot->stage_object != 0) {
    StgColFree(reinterpret_cast<StageCollisionObject*>(static_cast<uintptr_t>(shot->stage_object)));
    shot->stage_object = 0;
  }
  if (shot->set.volume_kind != 0) HitSetReset(&shot->set);
  // Unlinked before it goes back to the pool, since the next ShotCreate may take the same record
  // and append its node to another list.
  ListUnlink(reinterpret_cast<ListLink*>(&shot->node));
  PoolGive(reinterpret_cast<uint32_t*>(&GameShots.pool->free_head), &shot->pool_link);
}

ShotTaskWork* ShotFromTaskWork(void* work) {
  // The work pointer lies four bytes into the record: work at 0x1004 belongs to a record at
  // 0x1000. delete_task adds the same four bytes back.
  return reinterpret_cast<ShotTaskWork*>(static_cast<uint8_t*>(work) - 4);
}

}  // extern "C"
