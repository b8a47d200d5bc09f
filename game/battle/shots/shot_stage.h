// Shots against the stage after the fighter pairs: a ground test for falling shots near the
// floor (the meshes, or the flat arena plane) and a swept test along the frame's movement. A
// contact moves the shot to it, spends a hit, writes the stage event, may end or bounce the
// shot and shows its stage hit effect.
#pragma once

#include "battle/shots/shot_object.h"
#include "fighters/col_format.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// 1 when the fighter has no shots, else 0 once its shots were tested.
int32_t ChrShotStagePass(FighterObject* fighter);
int32_t ShotStageCollide(ShotListNode* list, FighterObject* fighter);
// 1 when the frame's move, normalised, falls more steeply than y = -0.139139.
int32_t ShotIsFalling(const ShotObject* shot);
// Each: 1 on a contact, its point, the surface's direction and triangle (null on the plane).
int32_t ShotArenaContact(ShotObject* shot, SdkVec3* point, SdkVec3* direction, const ColTriangle** triangle);
int32_t ShotGroundContact(ShotObject* shot, SdkVec3* point, SdkVec3* direction, const ColTriangle** triangle);
int32_t ShotSweepSpheres(ShotObject* shot, SdkVec3* point, SdkVec3* direction, const ColTriangle** triangle);
// out = unit(v); an exactly zero v first gets z = 0.001.
void VecNormalizeOrZ(SdkVec3* out, const SdkVec3* v);

SDK_EXTERN_C_END
