/*
 * Sets up one node state per bone when an instance is created. MdlInitNodes first brings the
 * bones' matrices up to date, then ties each state to its bone and keeps a copy of the local
 * matrix as the rest pose. MotResetNodeState supplies the neutral channel values and also
 * overwrites the flags, so the other flags are added after it.
 */
#include "render3d/model/model_node.h"

#include "render3d/gmo/gmo_animate.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_instance.h"
#include "sdk/math.h"
#include "sdk/string.h"

namespace {

constexpr float kRestTolerance = 0.00001f;
constexpr float kUnit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The rest matrix moves the bone: a diagonal away from 1 or a translation.
bool has_rest_offset(const float* m) {
  // A quarter turn about one axis is found through the diagonal, where two entries fall from 1 to
  // 0.
  const float checks[] = {m[0] - 1.0f, m[5] - 1.0f, m[10] - 1.0f, m[12], m[13], m[14]};
  for (float value : checks) {
    if (fabsf(value) > kRestTolerance) return true;
  }
  return false;
}

void set4(float* out, float x, float y, float z, float w) {
  out[0] = x;
  out[1] = y;
  out[2] = z;
  out[3] = w;
}

}  // namespace

extern "C" {

void MotResetNodeState(ModelNode* state) {
  state->flags = kNodeChanged;
  state->scale_pointer = nullptr;
  set4(state->position, 0.0f, 0.0f, 0.0f, 0.0f);
  set4(state->scale, 1.0f, 1.0f, 1.0f, 0.0f);
  set4(state->angles, 0.0f, 0.0f, 0.0f, 0.0f);
  set4(state->direction, 1.0f, 0.0f, 0.0f, 0.0f);
  state->key_cursors[0] = 0;
  state->key_cursors[1] = 0;
}

void MdlInitNodes(ModelInstance* instance) {
  GmoModel* model = instance->model;
  if (model == nullptr || instance->node_states == nullptr) return;
  // The bones' local matrices as loaded: a bone whose matrix was never built from its
  // channels gets it now.
  GmoUpdate(model, kGmoRebuild);
  ModelNode* states = reinterpret_cast<ModelNode*>(instance->node_states);
  for (int32_t i = 0; i < model->bone_count; ++i) {
    ModelNode* state = &states[i];
    memset(state, 0, sizeof *state);
    MotResetNodeState(state);
    state->owner = instance;
    memcpy(state->matrix, kUnit, sizeof kUnit);
    GmoBone* bone = model->bones[i];
    state->bone = bone;
    bone->model = model;
    // These two point into the bone and follow its later changes, while rest below is a copy that
    // keeps the loaded pose.
    state->local = bone->local;
    state->world = bone->world;
    memcpy(state->rest, bone->local, sizeof state->rest);
    if (has_rest_offset(state->rest)) state->flags |= kNodeRestOffset;
  }
  // Node 0 is looked up through the node table, so its bone need not be bone 0. Without such a
  // node no state gets the flag.
  ModelNode* root = reinterpret_cast<ModelNode*>(MdlNodeState(instance, 0));
  if (root != nullptr) root->flags |= kNodePlacementRoot;
}

}  // extern "C"
