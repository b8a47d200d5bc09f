// Guest entry points of the model-task tests: a model instance over a GMO file, the task
// ring fresh, messages sent with a kill code, and a task list's order read back.
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/spine/pause.h"
#include "counted_slots.h"
#include "files/res_cache.h"
#include "guest_test.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "render3d/view/view_camera.h"
#include "sdk/string.h"
#include "ui2d/layout_model_task.h"

extern "C" {

// The GMO file loaded into the one test instance (its blocks from the main heap), the task ring
// emptied; null when the file does not load.
ModelInstance* ui2d_model_instance(const void* file, uint32_t size) {
  static ModelInstance instance;
  static ResEntry entry;
  memset(&instance, 0, sizeof instance);
  memset(&entry, 0, sizeof entry);
  entry.file = const_cast<void*>(file);
  entry.size = size;
  instance.entry = &entry;
  TaskInit();
  count_model_slots<3>();
  instance.model = GmoCreate(nullptr);
  if (GmoLoad(instance.model, file, size, 0) != 1) return nullptr;
  return &instance;
}

// The bone's local (which 0) or world (1) matrix, 16 floats at `out`; 0 without the bone.
int32_t ui2d_model_bone(ModelInstance* instance, int32_t bone, int32_t which, float* out) {
  const GmoBone* b = GmoGetBone(instance->model, bone);
  if (b == nullptr) return 0;
  memcpy(out, which == 0 ? b->local : b->world, sizeof b->local);
  return 1;
}

// The message sent to the task with `code` in the message block; the handler's result.
int32_t ui2d_model_send(void* task, uint32_t message, uint32_t code) {
  GameSysWork.task_message.code = code;
  return TaskSend(task, message);
}

// The work pointers of the list's tasks in order at `out` (at most `max`); their number.
uint32_t ui2d_task_list(int32_t list, void** out, uint32_t max) {
  uint32_t n = 0;
  for (TaskHeader* h = TaskRing[list].next; h->handler != nullptr && n < max; h = h->next) out[n++] = h + 1;
  return n;
}

// The materials (as indices) of the opaque (0) or translucent (1) draw list at `out`.
uint32_t ui2d_model_draw_list(const LytModelTask* task, int32_t translucent, int32_t* out) {
  uint32_t n = 0;
  for (const LytModelMaterial* m = translucent != 0 ? task->translucent : task->opaque; m != nullptr; m = m->next) {
    out[n++] = static_cast<int32_t>(m - task->materials);
  }
  return n;
}

// A current view whose world matrix is the 16 floats at `world`; null: no view.
void ui2d_set_view(const float* world) {
  static ViewCamera view;
  if (world != nullptr) memcpy(&view.world, world, sizeof view.world);
  GameView.current = world != nullptr ? &view : nullptr;
}

void ui2d_set_pause(int32_t value) { GamePause.value = static_cast<int16_t>(value); }

}  // extern "C"
