// The props' joints on the fighter's bones: following each frame, pairing and release, colour.
#include "core/base/math_utils.h"
#include "fighters/chr_props.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "sdk/math.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

namespace {

constexpr uint32_t kFollowing = 0x700, kReleased = 0x300;
constexpr float kLeastOffset = 0.001f;

ModelInstance* instance(uint32_t model) { return reinterpret_cast<ModelInstance*>(model); }

// Copies just the translation (elements 12 to 14) of the body joint, so the prop node keeps the
// rotation already in its world matrix.
void follow(ModelInstance* body, const PropRecord& r, int32_t slot) {
  ModelNode* node = reinterpret_cast<ModelNode*>(MdlFindNodeState(instance(r.model), 0));
  const float* joint = MdlNodeWorldMatrix(body, r.body_joints[slot]);
  if (node == nullptr || node->world == nullptr || joint == nullptr) return;
  node->flags |= kFollowing;
  float* world = node->world;
  for (int i = 0; i < 3; ++i) world[12 + i] = joint[12 + i];
  const float* v = r.position.current;
  // The offset goes through the matrix after the joint's translation is in it, so it is measured
  // in the prop node's own axes. An offset such as (0.0005, 0, 0) is too short and leaves the prop
  // exactly on the joint.
  if (sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) >= kLeastOffset) {
    const SdkVec3 offset = {v[0], v[1], v[2]};
    SdkVec3 moved;
    MtxTransformPoint(&moved, reinterpret_cast<const SdkMat4*>(world), &offset);
    world[12] = moved.x, world[13] = moved.y, world[14] = moved.z;
  }
  for (int i = 0; i < 3; ++i) node->scale[i] = r.scale.current[i];
}

PropRecord* record(FighterObject* f, int32_t n) {
  return f != nullptr && n >= 0 && n < kFighterProps ? &f->props[n] : nullptr;
}

// The slot is freed before the node is looked up, so the pairing ends even when the model or node
// is missing and the answer is null.
uint8_t* release(PropRecord& r, int32_t slot, int32_t p) {
  r.joints[slot] = -1;
  uint8_t* state = r.model != 0 ? MdlFindNodeState(instance(r.model), p) : nullptr;
  ModelNode* node = reinterpret_cast<ModelNode*>(state);
  if (node == nullptr) return nullptr;
  node->flags |= kReleased;
  // With kPropKeepMatrix set, prop joint 0 alone goes back to the identity; other joints keep
  // their last world matrix.
  if (((r.flags & kPropKeepMatrix) == 0 || p == 0) && node->world != nullptr) {
    SdkMat4 identity;
    sdk_mat4_identity(&identity);
    memcpy(node->world, &identity, sizeof identity);
  }
  memset(node->position, 0, sizeof node->position);
  return state;
}

void colour_record(PropRecord& r, uint32_t colour) {
  if ((r.flags & kPropShown) == 0 || r.model == 0 || instance(r.model)->model == nullptr) return;
  GmoSetColor(instance(r.model)->model, colour);
}

}  // namespace

extern "C" {

void ChrPropsFollowBones(FighterObject* f) {
  if (f == nullptr || f->model == 0) return;
  for (const PropRecord& r : f->props) {
    if ((r.flags & kPropShown) == 0 || r.model == 0) continue;
    for (int32_t slot = 0; slot < kPropJoints; ++slot) {
      // A slot holding -1 is free, and slots paired with other prop joints are passed over here.
      if (r.joints[slot] == 0) follow(instance(f->model), r, slot);
    }
  }
}

// An existing pairing of p is looked for first, so binding p again changes its fighter joint and
// takes no second slot. With slot 0 holding joint 0 and slot 1 free, p = 3 and j = 7 go into slot
// 1. Null also comes back after a successful pairing and when the slots are full, so it does not
// tell success from failure.
uint8_t* ChrBindPropJoint(FighterObject* f, int32_t n, int32_t p, int32_t j) {
  PropRecord* r = record(f, n);
  if (r == nullptr) return nullptr;
  for (int32_t slot = 0; slot < kPropJoints; ++slot) {
    if (r->joints[slot] != p) continue;
    if (j < 0) return release(*r, slot, p);
    r->body_joints[slot] = j;
    return nullptr;
  }
  if (j < 0) return nullptr;
  for (int32_t slot = 0; slot < kPropJoints; ++slot) {
    if (r->joints[slot] < 0) {
      r->joints[slot] = p;
      r->body_joints[slot] = j;
      return nullptr;
    }
  }
  return nullptr;
}

void ChrPropsApplyParam(FighterObject* f, int32_t n, const uint32_t* colour) {
  if (f == nullptr || colour == nullptr) return;
  if (n < 0) {
    for (PropRecord& r : f->props) colour_record(r, *colour);
    return;
  }
  if (PropRecord* r = record(f, n)) colour_record(*r, *colour);
}

}  // extern "C"
