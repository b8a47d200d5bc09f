// The position copy alone: the pose update and the descending bit come with the movement step.
#include "fighters/chr_position_sync.h"

#include "render3d/model/mdl_pose.h"

extern "C" {

void ChrSyncPositionFromModel(FighterObject* f) {
  if (f == nullptr || f->model == 0) return;
  SdkVec3 root;
  MdlGetRootPos(reinterpret_cast<ModelInstance*>(f->model), &root);
  f->position[0] = root.x;
  f->position[1] = root.y;
  f->position[2] = root.z;
  f->state_flags |= 0x100;
}

}  // extern "C"
