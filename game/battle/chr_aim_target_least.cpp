// The aim target as its current opponent (+11372), until the partner and opponent rules land.
#include "battle/chr_aim_target.h"

#include "shared/fighter_object.h"

extern "C" {

FighterObject* ChrGetAimTarget(const FighterObject* fighter) {
  return fighter != nullptr ? reinterpret_cast<FighterObject*>(fighter->target) : nullptr;
}

}  // extern "C"
