// Nodes 3 and 4 of a model trail behind their own motion and droop: each frame their aim
// direction turns a little away from where they went. The context hangs on the model's
// chain-owner word.
#pragma once
#include <stdint.h>

#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kBoneFollowers = 2, kBoneFollowContexts = 12 };

struct BoneFollowContext {
  ModelNode* nodes[3];  // nodes 2, 3, 4; the last two are the followers
  SdkMat4 current[kBoneFollowers];
  SdkMat4 previous[kBoneFollowers];
  int32_t nodeNumbers[3];
};
static_assert(sizeof(BoneFollowContext) == 12 + 4 * 64 + 12);

// 1 with a fresh context on the model; an earlier context of the model is set up afresh.
// 0 (nothing changed) for a null model, a failed allocation, a word that holds something
// else, or when every context is taken.
int32_t BoneFollowCreate(ModelInstance* model);
// One frame; nothing for a null model or fighter, a context that is not a live one, a
// fighter without motion record, or while the game is paused.
void BoneFollowUpdate(ModelInstance* model, FighterObject* fighter, BoneFollowContext* context);
// Frees the model's context; a word that holds no live context is left alone.
void BoneFollowDestroy(ModelInstance* model);

SDK_EXTERN_C_END
