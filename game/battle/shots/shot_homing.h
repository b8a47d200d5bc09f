// The turning kinds: the homing shot (kind 1), which turns toward its target inside a cone,
// and the returning shot (kind 4), which flies out and comes back to its owner.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Search record of the nearest enemy: the point searched from, the best distance so far and
// the fighter found.
struct ShotEnemySearch {
  SdkVec3 point;
  float best;
  FighterObject* found;
  const FighterObject* owner;
};

float ShotUpdateHoming(ShotTaskWork* task);
float ShotUpdateReturning(ShotTaskWork* task);
// One step of the walk: the fighter, a main fighter of another team than the owner's, is
// kept when it lies nearer than the best so far.
void ShotFindNearestEnemy(FighterObject* fighter, ShotEnemySearch* search);

SDK_EXTERN_C_END
