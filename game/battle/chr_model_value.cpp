/*
 * Refreshes a fighter's facing from its body model's yaw; without a model, facing and state bit
 * 0x100 stay unchanged.
 */
#include "battle/chr_model_value.h"

#include "render3d/model/mdl_pose.h"
#include "shared/fighter_object.h"

extern "C" {

void ChrSaveModelValue(FighterObject* fighter) {
  if (fighter == nullptr || fighter->model == 0) return;
  fighter->facing = static_cast<int16_t>(MdlGetYaw(reinterpret_cast<ModelInstance*>(fighter->model)));
  fighter->state_flags |= 0x100;
}

}  // extern "C"
