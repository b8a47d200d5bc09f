/*
 * Makes two nodes of a model lag behind their own movement by bending their aim directions frame
 * by frame. Create attaches a heap context to the model's chain_owner word and enters it in a
 * table of live contexts; update and destroy act only on contexts found there. Each update
 * compares a follower's new world position with the one stored by the update before, blends the
 * difference into its direction and marks the node changed.
 */
#include "secondary_motion/bone_follow.h"

#include "core/base/heap.h"
#include "core/spine/pause.h"
#include "render3d/model/mdl_nodes.h"
#include "sdk/math.h"
#include "sdk/string.h"

namespace {

constexpr float kDroop = -0.2f;
constexpr float kBlend = 0.25f;

// Owns the contexts; a null entry is free.
BoneFollowContext* live_contexts[kBoneFollowContexts];

// Compares addresses without reading through the pointer, so a stale or foreign value can be
// tested too.
BoneFollowContext** live_slot(const BoneFollowContext* context) {
  if (context == nullptr) return nullptr;
  for (BoneFollowContext*& slot : live_contexts) {
    if (slot == context) return &slot;
  }
  return nullptr;
}

// The word may hold something other than a context, so the result must pass live_slot before it is
// used.
BoneFollowContext* context_of(const ModelInstance* model) {
  return reinterpret_cast<BoneFollowContext*>(static_cast<uintptr_t>(model->chain_owner));
}

void set_up(BoneFollowContext* context, ModelInstance* model) {
  memset(context, 0, sizeof *context);
  for (int i = 0; i < 3; ++i) {
    context->nodeNumbers[i] = 2 + i;
    context->nodes[i] = reinterpret_cast<ModelNode*>(MdlNodeState(model, 2 + i));
  }
  // The identity puts the stored position at the origin, which is where the first update measures
  // movement from.
  for (SdkMat4& m : context->current) sdk_mat4_identity(&m);
  model->chain_owner = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(context));
}

float dot(const SdkVec3& a, const SdkVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// v / |v|; false (v unchanged) when the squared length is zero, underflows or is not finite.
bool normalise(SdkVec3* v) {
  const float length_sq = dot(*v, *v);
  // Written as a negated test so that NaN fails as well.
  if (!(length_sq > 0.0f) || !__builtin_isfinite(length_sq)) return false;
  const float inverse = 1.0f / sqrtf(length_sq);
  *v = {v->x * inverse, v->y * inverse, v->z * inverse};
  return true;
}

void follow(BoneFollowContext* context, ModelInstance* model, int k) {
  // Follower k sits one place after its parent: k = 0 moves node 3 under node 2, k = 1 node 4
  // under node 3.
  ModelNode* follower = context->nodes[1 + k];
  const float* parent_world = MdlNodeWorldMatrix(model, context->nodeNumbers[k]);
  if (follower == nullptr || follower->local == nullptr || parent_world == nullptr) return;
  // The old matrix must be saved before the new one replaces it, or the difference below would be
  // zero.
  context->previous[k] = context->current[k];
  SdkMat4 parent, local, m;
  memcpy(&parent, parent_world, sizeof parent);
  memcpy(&local, follower->local, sizeof local);
  sdk_mat4_mul(&m, &local, &parent);
  context->current[k] = m;
  const SdkVec4& p = m.rows[3];
  const SdkVec4& q = context->previous[k].rows[3];
  // 5 for the first follower and 4 for the second, so the first reacts more strongly.
  const float drag = 3.0f + 2.0f - static_cast<float>(k);
  // Points from the new position back to the old one, plus the droop. A first follower that moved
  // 0.1 along x gets (-0.5, -0.2, 0).
  const SdkVec3 d = {(q.x - p.x) * drag, (q.y - p.y) * drag + kDroop, (q.z - p.z) * drag};
  // d turned into the follower's frame: the rigid inverse's rotation applied to a direction.
  SdkVec3 n = {dot(d, {m.rows[0].x, m.rows[0].y, m.rows[0].z}), dot(d, {m.rows[1].x, m.rows[1].y, m.rows[1].z}),
               dot(d, {m.rows[2].x, m.rows[2].y, m.rows[2].z})};
  // With no usable direction the blend adds nothing, and the old direction is merely normalised
  // again.
  if (!normalise(&n)) n = {0.0f, 0.0f, 0.0f};
  SdkVec3 v = {follower->direction[0] + kBlend * n.x, follower->direction[1] + kBlend * n.y,
               follower->direction[2] + kBlend * n.z};
  // Keeps the direction's x from being negative by turning the whole vector round.
  if (v.x < 0.0f) v = {-v.x, -v.y, -v.z};
  if (normalise(&v)) {
    follower->direction[0] = v.x;
    follower->direction[1] = v.y;
    follower->direction[2] = v.z;
  }
  follower->flags |= 0x1 | kNodeChanged;
}

}  // namespace

int32_t BoneFollowCreate(ModelInstance* model) {
  if (model == nullptr) return 0;
  BoneFollowContext* earlier = context_of(model);
  if (earlier != nullptr) {
    // Something else owns the word, so it is left as it is.
    if (live_slot(earlier) == nullptr) return 0;
    set_up(earlier, model);
    return 1;
  }
  BoneFollowContext** slot = nullptr;
  for (BoneFollowContext*& s : live_contexts) {
    // The first free slot is found before allocating, so a full table leaves nothing to free.
    if (slot == nullptr && s == nullptr) slot = &s;
  }
  if (slot == nullptr) return 0;
  auto* context = static_cast<BoneFollowContext*>(HeapAlloc(&MainHeap, sizeof(BoneFollowContext)));
  if (context == nullptr) return 0;
  set_up(context, model);
  *slot = context;
  return 1;
}

void BoneFollowUpdate(ModelInstance* model, FighterObject* fighter, BoneFollowContext* context) {
  // live_slot also turns away a null context.
  if (model == nullptr || fighter == nullptr || live_slot(context) == nullptr || fighter->side_record == 0) return;
  if (GamePause.value != 0) return;
  for (int k = 0; k < kBoneFollowers; ++k) follow(context, model, k);
}

void BoneFollowDestroy(ModelInstance* model) {
  if (model == nullptr) return;
  BoneFollowContext** slot = live_slot(context_of(model));
  if (slot == nullptr) return;
  HeapFree(&MainHeap, *slot);
  *slot = nullptr;
  // Cleared so that the next create allocates a new context instead of finding a freed address
  // here.
  model->chain_owner = 0;
}
