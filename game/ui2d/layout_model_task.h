// Model tasks: layout parts that drive a 3D model instance, a part per bone whose matrix the
// bone takes, and parts bound to the materials of a texture name.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct LayoutPart;
struct ModelInstance;
struct SeqContext;

enum LytModelTaskState : uint32_t {
  kLytModelNew = 0,
  kLytModelRunning = 1,
  kLytModelEnding = 0xF0,
  kLytModelEnded = 0xF1,
};

enum LytModelTaskFlags : uint32_t {
  kLytModelOwnPass = 0x2,  // drawn by the model renderer's own pass
  kLytModelAllBonesDirty = 0x40,
  kLytModelSuspended = 0x80,
  kLytModelNoBoneStep = 0x400,
  kLytModelNoMaterialStep = 0x1000,
  kLytModelWithBones = 0x2000,
  kLytModelWithoutBones = 0x4000,
};

enum LytModelMaterialFlags : uint32_t {
  kLytMatTranslucent = 0x1,
  kLytMatClearImage = 0x4,  // the bound part's image id taken away every step
};

enum LytBoneDirty : uint8_t { kLytBoneRebuilt = 0x1, kLytBoneTake = 0x2 };

// The message that, with the kill code in the task message block, ends the task.
enum : uint32_t { kLytModelKillMessage = 0x2000, kLytModelKillCode = 13, kLytModelMinDirty = 64 };

struct LytModelMaterial {
  uint32_t flags;
  LayoutPart* part;        // bound part, or null
  int32_t sort_key;        // 0-99: lower first in its draw list
  LytModelMaterial* next;  // in the opaque or the translucent draw list
};
static_assert(sizeof(LytModelMaterial) == 16);

struct LytModelTask {
  uint32_t state;
  uint32_t flags;
  uint32_t message_mask;
  ModelInstance* instance;
  SeqContext* context;
  LayoutPart** bone_parts;  // one per bone, then a null
  LytModelMaterial* materials;
  int32_t material_count;
  uint8_t* dirty;  // one per bone, at least 64
  int32_t dirty_count;
  LytModelMaterial* opaque;  // the draw lists, built when the task starts
  LytModelMaterial* translucent;
  int32_t motion;  // the scripts' motion number, -1 none
  int32_t previous_motion;
};
static_assert(sizeof(LytModelTask) == 56);

// A model task at the end (or the front) of the task list; null when no task or records could
// be made.
LytModelTask* LytModelTaskCreate(int32_t list, ModelInstance* instance, uint32_t message_mask);
LytModelTask* LytModelTaskCreateFront(int32_t list, ModelInstance* instance, uint32_t message_mask);
int LytModelTaskHandler(void* work, uint32_t message);
void LytModelBindMatPart(LytModelTask* task, LayoutPart* part, const char* texture_name);
void LytModelUnbindMat(LytModelTask* task, const char* texture_name);
void LytModelSetMatFlags(uint32_t bits, int32_t set, LytModelTask* task, const char* texture_name);
void LytModelMarkBonesDirty(LytModelTask* task);
// The first material under bone `node` (in its draw parts' meshes) whose texture is named so
// carries the part; a bone outside the model binds nothing.
void LytModelBindNodeMatPart(LytModelTask* task, LayoutPart* part, int32_t node, const char* texture_name);
// The bone step of a frame: the bound parts' rebuilt matrices given to their bones.
void LytModelStepBones(LytModelTask* task);
// Every bone and material lets go of its bound part.
void LytModelReleaseLinks(LytModelTask* task);

SDK_EXTERN_C_END
