// The animator task: a list of animators outside any instance, advanced once a frame unless
// held, with its node state's flags and its model's pose refreshed, ending when the list is
// empty, at its stop message or at a kill-all.
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/script/eft_animators.h"
#include "effects/script/eft_script.h"
#include "effects/system/eft_kills.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/model/model_node.h"

namespace {

constexpr uint32_t kNodeFlagsPosed = 0xE04;

int frame(EftAnimTaskWork* w) {
  if (EftScriptHeld(w->owner, 0) == 0) {
    EftAnimAdvance(&w->animators);
    if (w->node_state != nullptr) w->node_state->flags |= kNodeFlagsPosed;
    if (w->model != nullptr) MdlUpdatePose(w->model);
  }
  if (EftAnimCount(&w->animators) == 0) EftAnimTaskFree(w);
  return 0;
}

}  // namespace

extern "C" int EftAnimTask(void* work, uint32_t message) {
  auto* w = static_cast<EftAnimTaskWork*>(work);
  if (message == kTaskStep) return frame(w);
  const bool kill_all = (message & kTaskMsgKill) != 0 && static_cast<int32_t>(GameSysWork.kill_code) == kKillAll;
  if ((message & kTaskStop) != 0 || kill_all) {
    EftAnimTaskFree(w);
    return 1;
  }
  return 0;
}
