// Hit volume sets: an attack's volumes, its active window, its attack words and the
// histories of the targets it has hit and touched.
#pragma once

#include <stdint.h>

#include "fighters/col_format.h"
#include "fighters/col_volume.h"
#include "sdk/types.h"
#include "shared/fighter_object.h"
#include "shared/hit_volume_set.h"

SDK_EXTERN_C_BEGIN

// Target types: 0 a fighter (class 0, its slot), 1 and 2 a shot (class 1, its id at +44),
// 5 the anonymous target (class 4, id 0; marks and contact queries only).
enum HitTargetType : int32_t { kHitTargetFighter = 0, kHitTargetShot = 1, kHitTargetShot2 = 2, kHitTargetAnonymous = 5 };

// Both: the owner, time step and volume array (kind 2 or 1), then HitSetReset and HitSetClearSaved.
void HitSetInitCapsules(HitVolumeSet* set, int32_t owner_class, int32_t owner_id, const float* time_step,
                        void* volumes, SdkVec3* positions, int32_t count);
void HitSetInitSpheres(HitVolumeSet* set, int32_t owner_class, int32_t owner_id, const float* time_step,
                       void* volumes, SdkVec3* positions, int32_t count);
void HitSetReset(HitVolumeSet* set);
void HitSetClearSaved(HitVolumeSet* set);
void HitSetStartWindow(HitVolumeSet* set, int32_t id, int32_t clamp, float now, float start, float end);
void HitSetSetOwner(HitVolumeSet* set, FighterObject* fighter);
void HitSetAddCapsule(HitVolumeSet* set, const SdkMat4* m1, const SdkVec3* o1, const SdkMat4* m2, const SdkVec3* o2,
                      float radius);
void HitSetAddSphere(HitVolumeSet* set, const SdkMat4* matrix, const SdkVec3* offset, float radius);
void HitSetDirFromAngles(SdkVec3* vector, int32_t vertical, int32_t horizontal);

void HitSetTick(HitVolumeSet* set);
void HitSetOpenTests(HitVolumeSet* set);
void HitSetCloseTests(HitVolumeSet* set);
void HitSetCloseAndHold(HitVolumeSet* set);
void HitSetDropVolumes(HitVolumeSet* set);

// The reference point of volume n; n outside the set's volumes leaves out untouched.
void HitSetGetVolume(SdkVec3* out, const HitVolumeSet* set, int32_t n);
void HitSetStorePositions(HitVolumeSet* set);
int32_t HitSetFindGroundContact(const HitVolumeSet* set, SdkVec3* point, SdkVec3* direction, ColTriangle** triangle);
// The set's active volumes moved against the stage (capsules end to end, spheres from their
// stored positions); the first move that hits decides: 1 with the point, the direction and the
// touched triangle when it counts, else 0.
int32_t HitSetStageSweep(const HitVolumeSet* set, SdkVec3* point, SdkVec3* direction, const ColTriangle** part);

int32_t HitSetTestVolume(ColContact* contact, const HitVolumeSet* set, const void* volume, const void* target,
                         int32_t type, uint32_t mask);
// A capsule set's world ends, found once for the tests of many volumes against the set.
#define kHitSetEndsMax 16
typedef struct HitSetEnds {
  int32_t count;
  SdkVec3 a[kHitSetEndsMax], b[kHitSetEndsMax];
  SdkVec3 lo, hi, span;  // the box around every end, the largest size of a coordinate
  float radius;          // the largest radius
} HitSetEnds;
// 1 with every end found for a capsule set of at most kHitSetEndsMax volumes; else 0 (count 0).
int32_t HitSetFindEnds(HitSetEnds* ends, const HitVolumeSet* set);
// HitSetTestVolume of a sphere whose world centre was found before, against a set with the
// ends HitSetFindEnds found (a set without them is tested the long way).
int32_t HitSetTestSphereAt(ColContact* contact, const HitVolumeSet* set, const HitSetEnds* ends, const void* sphere,
                           const SdkVec3* centre, const void* target, int32_t type, uint32_t mask);
int32_t HitSetTestSets(ColContact* contact, const HitVolumeSet* a, const HitVolumeSet* b);
void HitSetCountHit(HitVolumeSet* set, const void* target, int32_t type);
void HitSetMarkHit(HitVolumeSet* set, const void* target, int32_t type);
int32_t HitSetCanHit(const HitVolumeSet* set, const void* target, int32_t type);
// 0 neither prevails, 1 A, 2 B, 3 both.
int32_t HitSetClashWinner(const HitVolumeSet* a, const HitVolumeSet* b);
int32_t HitSetClashWinnerByLevel(const HitVolumeSet* a, const HitVolumeSet* b);

SDK_EXTERN_C_END
