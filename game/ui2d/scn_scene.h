// The shooting scene's operations: the game record and background, the player craft, the
// actors, the items with their hits, the volumes, and the motions they share.
#pragma once

#include <stdint.h>

#include "ui2d/scn_records.h"

SDK_EXTERN_C_BEGIN

// Game record (with the actor and item blocks) and score.
ScnGame* ScnGameCreate(void);
void ScnGameDestroy(void);
void ScnAddScore(int32_t points);
void ScnChainBonus(const SdkVec3* point);
void ScnRoundReset(void);
void ScnSetScriptWord(int32_t value);
// 1 to 100, then 0 once.
int32_t ScnCounterNext(void);

// Background: the tweens, spin and the stage model's root.
void ScnBackgroundStep(void);
void ScnOffsetTween(const SdkVec3* start, const SdkVec3* end, int32_t frames, int32_t ease);
void ScnTiltTween(float start_degrees, float end_degrees, int32_t frames, int32_t ease);
void ScnSpinSpeedTween(float start, float end, int32_t frames, int32_t ease);
float ScnTiltDegrees(const ScnGame* game);

// Player craft.
ScnPlayer* ScnPlayerCreate(LayoutPart* part);
void ScnPlayerReset(void);
void ScnPlayerStep(void);
int ScnFireMain(ScnPlayer* player);
int ScnFireSub(ScnPlayer* player);
void ScnPlayerDamage(int32_t amount, const void* source);
void ScnPlayerTweenPos(const SdkVec3* from, const SdkVec3* to, int32_t frames, int32_t ease);
void ScnPlayerNewPath(float speed);
void ScnPlayerAddWaypoint(const SdkVec3* point);
void ScnPlayerSpin(const SdkVec3* rates, int32_t frames);
void ScnPlayerTweenRot(const SdkVec3* from, const SdkVec3* to, int32_t frames, int32_t ease);

// Actors. Pointers that scripts pass or write are used only when they name an actor record.
int ScnIsActor(const void* actor);
ScnActor* ScnActorNew(LayoutPart* part);
void ScnActorReset(ScnActor* actor);
int32_t ScnActorStep(ScnActor* actor);
void ScnActorDamage(ScnActor* actor, int32_t amount, const ScnItem* source);
ScnActor* ScnActorSpawn(int32_t kind, int32_t value, uint32_t flags, ScnActor* owner, const SdkVec3* position,
                        const SdkVec3* angles);
ScnActor* ScnActorSpawnFrom(ScnActor* actor, int32_t kind, int32_t value, uint32_t flags, const SdkVec3* offset,
                            int own_owner, float angle_step);
ScnItem* ScnActorFire(ScnActor* actor, uint32_t flags, const SdkVec3* offset, int32_t kind, int32_t variant,
                      float angle);
void ScnActorReleaseBeams(ScnActor* actor);
void ScnActorTweenPos(ScnActor* actor, const SdkVec3* from, const SdkVec3* to, int32_t frames, int32_t ease);
void ScnActorAddWaypoint(ScnActor* actor, const SdkVec3* point);
void ScnActorOrbit(ScnActor* actor, const SdkVec3* centre, const SdkVec3* radii, float start, float speed,
                   int from_position);
void ScnActorTweenRot(ScnActor* actor, const SdkVec3* from, const SdkVec3* to, int32_t frames, int32_t ease);
// 1 while any actor record is in use.
int ScnActorsInUse(void);

// Items.
struct ScnItemSpawnArgs {
  uint32_t flags;
  int32_t kind;
  int32_t variant;
  float angle;
  SdkVec3 position, second, direction;
};
int ScnIsItem(const void* item);
ScnItem* ScnItemNew(LayoutPart* part);
void ScnItemReset(ScnItem* item);
ScnItem* ScnItemSpawn(const ScnItemSpawnArgs* spawn, ScnActor* owner);
int32_t ScnItemStep(ScnItem* item);
int32_t ScnItemHit(ScnItem* item);
void ScnItemSyncPart(ScnItem* item);
void ScnItemAimAtOrigin(ScnItem* item);
int32_t ScnItemsAlive(int32_t kind);

// Volumes: the point divided by the part's scale and taken in the part's frame.
void ScnActorAddVolume(ScnActor* actor, const SdkVec3* point, float radius);
void ScnActorClearVolumes(ScnActor* actor);
void ScnItemAddVolume(ScnItem* item, const SdkVec3* point, float radius);
void ScnItemAddCapsule(ScnItem* item, int32_t selector_a, const SdkVec3* point_a, int32_t selector_b,
                       const SdkVec3* point_b, float radius);
void ScnItemClearVolumes(ScnItem* item);

SDK_EXTERN_C_END
