/*
 * Copies the body model's yaw into the fighter's facing and marks it with state bit 0x100.
 */
#include "battle/chr_model_values.h"

#include "render3d/model/mdl_pose.h"

extern "C" {

void ChrSaveModelValue(FighterObject* f) {
  if (f == nullptr || f->model == 0) return;
  f->facing = static_cast<int16_t>(MdlGetYaw(reinterpret_cast<ModelInstance*>(f->model)));
  f->state_flags |= 0x100;
}

}  // extern "C"
