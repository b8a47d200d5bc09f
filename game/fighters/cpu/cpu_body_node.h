// The point of a fighter's body node 3 that the computer player measures from.
#pragma once

#include "battle/chr_draw.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

// False without a body model or without the node's bone.
static inline bool CpuBodyNode(const FighterObject* fighter, SdkVec3* out) {
  if (fighter->model == 0) return false;
  const float* t = ChrBoneTranslation(reinterpret_cast<ModelInstance*>(fighter->model), 3);
  if (t == nullptr) return false;
  *out = {t[0], t[1], t[2]};
  return true;
}
