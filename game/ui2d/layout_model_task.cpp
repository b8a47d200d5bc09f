// Model tasks: the bone step hands the bone parts' rebuilt matrices to their bones, the
// material step takes the images of marked materials' parts away, and the draw lists order
// the materials by sort key, opaque ones apart from translucent ones.
#include "ui2d/layout_model_task.h"

#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/spine/pause.h"
#include "files/tex_model_bind.h"
#include "render3d/gmo/gmo_animate.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "render3d/view/view_camera.h"
#include "sdk/string.h"
#include "ui2d/layout_part.h"

namespace {

// New records come out all zero, so they start with no part bound, no dirty bits, opaque and with
// sort key 0.
void* alloc_zeroed(uint32_t bytes) {
  void* block = HeapAlloc(&MainHeap, bytes);
  if (block != nullptr) memset(block, 0, bytes);
  return block;
}

// The pointers are cleared because other calls test them for null before touching the records.
// This also runs on a half-made task, when create could get just some of the arrays.
void free_records(LytModelTask* task) {
  HeapFree(&MainHeap, task->bone_parts);
  HeapFree(&MainHeap, task->materials);
  HeapFree(&MainHeap, task->dirty);
  task->bone_parts = nullptr;
  task->materials = nullptr;
  task->dirty = nullptr;
}

// The bone-part array, the dirty flags (one per bone, never fewer than 64) and a record per
// material; false when one of them cannot be had.
bool make_records(LytModelTask* task) {
  // A missing instance or model counts as no bones and no materials; the task is still made, with
  // a one-entry part array and 64 dirty flags.
  const GmoModel* model = task->instance != nullptr ? task->instance->model : nullptr;
  const int32_t bones = model != nullptr && model->bone_count > 0 ? model->bone_count : 0;
  const int32_t materials = model != nullptr && model->material_count > 0 ? model->material_count : 0;
  // This is a plain assignment, so a flag set earlier would be lost. Other flags have to be set
  // after the task is made.
  task->flags = bones > 0 ? kLytModelWithBones : kLytModelWithoutBones;
  const int32_t least = kLytModelMinDirty;
  task->dirty_count = bones > least ? bones : least;
  task->material_count = materials;
  // The extra entry stays null and ends the array. 20 bones get 21 pointers and, by the minimum,
  // 64 dirty flags; 80 bones get 81 pointers and 80 flags.
  task->bone_parts = static_cast<LayoutPart**>(alloc_zeroed((static_cast<uint32_t>(bones) + 1) * sizeof(LayoutPart*)));
  task->dirty = static_cast<uint8_t*>(alloc_zeroed(static_cast<uint32_t>(task->dirty_count)));
  if (materials > 0) {
    task->materials =
        static_cast<LytModelMaterial*>(alloc_zeroed(static_cast<uint32_t>(materials) * sizeof(LytModelMaterial)));
  }
  // Having no materials is not a failure, so a null material array counts against the result only
  // when some were wanted.
  return task->bone_parts != nullptr && task->dirty != nullptr && (materials == 0 || task->materials != nullptr);
}

LytModelTask* create(void* work, ModelInstance* instance, uint32_t message_mask) {
  if (work == nullptr) return nullptr;
  auto* task = static_cast<LytModelTask*>(work);
  memset(task, 0, sizeof *task);
  // Set after the clearing, because 0 would read as a motion number.
  task->motion = task->previous_motion = -1;
  task->instance = instance;
  task->message_mask = message_mask;
  // The task already exists here, so a failure gives back the arrays first and then the task,
  // whose memory holds their addresses.
  if (!make_records(task)) {
    free_records(task);
    TaskDelete(work);
    return nullptr;
  }
  return task;
}

// Appends the materials whose translucent bit is `translucent`, by sort key, ties in material
// order; the list's head.
LytModelMaterial* build_list(LytModelTask* task, uint32_t translucent) {
  // One pass over the materials per key keeps ties in order: keys 5, 2, 5 give materials 1, 0, 2.
  // A key outside 0-99 is met by no pass, which leaves that material out of the list.
  LytModelMaterial* head = nullptr;
  LytModelMaterial** tail = &head;
  for (int32_t key = 0; key < 100; ++key) {
    for (int32_t i = 0; i < task->material_count; ++i) {
      LytModelMaterial* m = &task->materials[i];
      // The masked bit equals just one of the two values the lists are built with, so a material
      // is in one list at most and a single next field serves both.
      if ((m->flags & kLytMatTranslucent) != translucent || m->sort_key != key) continue;
      *tail = m;
      tail = &m->next;
    }
  }
  *tail = nullptr;
  return head;
}

// Runs once, on the task's first step. Sort keys and translucent bits must be set before then,
// since a later change does not move a material. A task without bones keeps both lists null.
void build_draw_lists(LytModelTask* task) {
  if ((task->flags & kLytModelWithBones) == 0) return;
  task->opaque = build_list(task, 0);
  task->translucent = build_list(task, kLytMatTranslucent);
}

// The part's rotation rows turned by the camera's, its translation kept.
void face_camera(LayoutPart* part, const ViewCamera* view) {
  const SdkVec4* r = view->world.rows;
  float* m = part->matrix;
  for (int row = 0; row < 3; ++row) {
    // The whole row is read first, because the product is written back over it.
    const float x = m[4 * row], y = m[4 * row + 1], z = m[4 * row + 2];
    m[4 * row] = x * r[0].x + y * r[1].x + z * r[2].x;
    m[4 * row + 1] = x * r[0].y + y * r[1].y + z * r[2].y;
    m[4 * row + 2] = x * r[0].z + y * r[1].z + z * r[2].z;
  }
  // Makes the next LytPartBuildMatrix go past its early return instead of keeping the turned
  // matrix as it is.
  part->flags |= kLytChanged;
}

// The part's matrix becomes the bone's local matrix, kept from the bone's own channels.
void take_matrix(GmoBone* bone, const LayoutPart* part) {
  // With the stale bit left set, the copied matrix would still count as out of date.
  memcpy(bone->local, part->matrix, sizeof bone->local);
  bone->flags &= ~kGmoBoneLocalStale;
}

// Works in two passes over the bones: the first notes and turns the rebuilt matrices, the second
// hands them over. The model is then updated once for all of them.
void step_bones(LytModelTask* task) {
  if ((task->flags & kLytModelSuspended) != 0 || (task->flags & kLytModelWithoutBones) != 0) return;
  GmoModel* model = task->instance != nullptr ? task->instance->model : nullptr;
  if (model == nullptr) return;
  const int32_t bones = model->bone_count;
  const LayoutPart* root = task->bone_parts[0];
  // During a pause the part of bone 0 decides for the whole model. Without a part there, the bones
  // stand still.
  if (GamePause.value != 0 && (root == nullptr || (root->flags & kLytAdvanceWhilePaused) == 0)) return;
  const ViewCamera* view = ViewGetCurrent();
  for (int32_t i = 0; i < bones; ++i) {
    LayoutPart* part = task->bone_parts[i];
    if (part == nullptr || (part->flags & kLytRebuilt) == 0) continue;
    task->dirty[i] |= kLytBoneRebuilt;
    // Only a freshly built matrix is turned, so that a matrix kept over frames is not turned
    // again every step.
    if ((part->flags & kLytOutsideMatrix) != 0 && view != nullptr) face_camera(part, view);
  }
  // Overwrites the rebuilt bits just noted and makes every bound part hand over its matrix,
  // rebuilt or not. The task flag is not cleared here, so this repeats each step while it is set.
  if ((task->flags & kLytModelAllBonesDirty) != 0) memset(task->dirty, kLytBoneTake, static_cast<uint32_t>(task->dirty_count));
  bool taken = false;
  for (int32_t i = 0; i < bones; ++i) {
    LayoutPart* part = task->bone_parts[i];
    if (part == nullptr || ((part->flags & kLytRebuilt) == 0 && (task->dirty[i] & kLytBoneTake) == 0)) continue;
    task->dirty[i] &= ~kLytBoneTake;
    // The flag is used up even when the bone is not found. A part bound to two bones gives its
    // matrix to the first alone, unless the second bone has its take bit set.
    part->flags &= ~kLytRebuilt;
    GmoBone* bone = GmoGetBone(model, i);
    if (bone == nullptr) continue;
    take_matrix(bone, part);
    taken = true;
  }
  // Left until all the matrices are in, so the model is rebuilt once per step, and not at all when
  // none was taken.
  if (taken) GmoUpdate(model, kGmoRebuild);
}

// Runs every step, so an image id given to such a part lasts only until the next step while the
// flag is set.
void material_step(LytModelTask* task) {
  for (int32_t i = 0; i < task->material_count; ++i) {
    const LytModelMaterial& m = task->materials[i];
    if (m.part == nullptr || (m.flags & kLytMatClearImage) == 0) continue;
    m.part->image = -1;
    m.part->reserved8 = 0xFFFFFFFFu;
  }
}

void frame_step(LytModelTask* task) {
  // Not part of the chain below, so a new task builds its lists and also takes its first running
  // step in the same frame.
  if (task->state == kLytModelNew) {
    build_draw_lists(task);
    task->state = kLytModelRunning;
  }
  if (task->state == kLytModelRunning) {
    if ((task->flags & kLytModelNoBoneStep) == 0) step_bones(task);
    if ((task->flags & kLytModelNoMaterialStep) == 0) material_step(task);
  } else if (task->state == kLytModelEnding) {
    // The records must go first, since their addresses are in the task's own memory. The ended
    // state deletes the task without freeing them.
    free_records(task);
    TaskDelete(task);
  } else if (task->state == kLytModelEnded) {
    TaskDelete(task);
  }
}

// The name of the texture of the material's first layer; null without one.
const char* material_texture_name(const LytModelTask* task, int32_t material) {
  // The instance and model are used untested: callers get here only with a material array, which
  // make_records allocates only for a model that has materials.
  const GmoMaterial* m = GmoGetMaterial(task->instance->model, material);
  if (m == nullptr || m->layer_count <= 0 || m->layers[0] == nullptr) return nullptr;
  return ModelTextureName(task->instance, m->layers[0]->texture);
}

bool names(const LytModelTask* task, int32_t material, const char* name) {
  const char* texture = material_texture_name(task, material);
  return texture != nullptr && strcmp(texture, name) == 0;
}

// The first material of bone `node`'s draw parts named so; null when there is none.
LytModelMaterial* node_material(LytModelTask* task, int32_t node, const char* name) {
  // Searches the draw parts in order and the meshes within each, and stops at the first match,
  // where for_named goes on to every match.
  const GmoModel* model = task->instance->model;
  const GmoBone* bone = GmoGetBone(model, node);
  if (bone == nullptr) return nullptr;
  for (int32_t i = 0; i < bone->draw_part_count; ++i) {
    const GmoPart* part = GmoGetPart(model, static_cast<int>(bone->draw_parts[i]));
    for (int32_t j = 0; part != nullptr && j < part->mesh_count; ++j) {
      const int32_t m = part->meshes[j]->material;
      // The index comes from the mesh, so it is checked against the record array before use.
      if (m >= 0 && m < task->material_count && names(task, m, name)) return &task->materials[m];
    }
  }
  return nullptr;
}

// Calls apply(record) for each material whose texture is named `name`.
template <typename Apply>
void for_named(LytModelTask* task, const char* name, Apply apply) {
  if (task == nullptr || name == nullptr || task->materials == nullptr) return;
  for (int32_t i = 0; i < task->material_count; ++i) {
    if (names(task, i, name)) apply(task->materials[i]);
  }
}

}  // namespace

extern "C" {

LytModelTask* LytModelTaskCreate(int32_t list, ModelInstance* instance, uint32_t message_mask) {
  return create(TaskCreate(list, LytModelTaskHandler, sizeof(LytModelTask)), instance, message_mask);
}

LytModelTask* LytModelTaskCreateFront(int32_t list, ModelInstance* instance, uint32_t message_mask) {
  return create(TaskCreateFront(list, LytModelTaskHandler, sizeof(LytModelTask)), instance, message_mask);
}

// A stop or kill message only marks the task as ending; the records and the task are freed on its
// next step, in frame_step.
int LytModelTaskHandler(void* work, uint32_t message) {
  auto* task = static_cast<LytModelTask*>(work);
  if (message == kTaskStep) {
    frame_step(task);
    return 0;
  }
  if ((message & kTaskStop) != 0) {
    task->state = kLytModelEnding;
    return 1;
  }
  if (message == kLytModelKillMessage && GameSysWork.task_message.code == kLytModelKillCode) {
    task->state = kLytModelEnding;
    return 1;
  }
  // A message in the mask goes to the model's hook, which does nothing.
  return 0;
}

void LytModelBindMatPart(LytModelTask* task, LayoutPart* part, const char* texture_name) {
  for_named(task, texture_name, [part](LytModelMaterial& m) { m.part = part; });
}

void LytModelUnbindMat(LytModelTask* task, const char* texture_name) {
  for_named(task, texture_name, [](LytModelMaterial& m) { m.part = nullptr; });
}

// Changing the translucent bit after the first step leaves the material in the draw list it was
// put in.
void LytModelSetMatFlags(uint32_t bits, int32_t set, LytModelTask* task, const char* texture_name) {
  for_named(task, texture_name, [bits, set](LytModelMaterial& m) { m.flags = set != 0 ? m.flags | bits : m.flags & ~bits; });
}

void LytModelBindNodeMatPart(LytModelTask* task, LayoutPart* part, int32_t node, const char* texture_name) {
  if (task == nullptr || texture_name == nullptr || task->materials == nullptr) return;
  const GmoModel* model = task->instance != nullptr ? task->instance->model : nullptr;
  if (model == nullptr || node < 0 || node >= model->bone_count) return;
  LytModelMaterial* material = node_material(task, node, texture_name);
  if (material != nullptr) material->part = part;
}

// Skips the state and the no-bone-step flag that frame_step checks, but still obeys suspension and
// the pause. The task must not be null.
void LytModelStepBones(LytModelTask* task) { step_bones(task); }

void LytModelReleaseLinks(LytModelTask* task) {
  if (task == nullptr) return;
  const GmoModel* model = task->instance != nullptr ? task->instance->model : nullptr;
  // Counted from the model again, because dirty_count is raised to 64 for small models and could
  // run past the part array.
  const int32_t bones = model != nullptr && model->bone_count > 0 ? model->bone_count : 0;
  for (int32_t i = 0; task->bone_parts != nullptr && i < bones; ++i) task->bone_parts[i] = nullptr;
  for (int32_t i = 0; task->materials != nullptr && i < task->material_count; ++i) task->materials[i].part = nullptr;
}

void LytModelMarkBonesDirty(LytModelTask* task) {
  if (task != nullptr && task->dirty != nullptr) memset(task->dirty, kLytBoneRebuilt, static_cast<uint32_t>(task->dirty_count));
}

}  // extern "C"
