// Chain segments pushed out of the capsules between pairs of body nodes.
#include "secondary_motion/chain_bones.h"
#include "secondary_motion/chain_engine.h"
#include "secondary_motion/chain_geometry.h"
#include "secondary_motion/chain_rules.h"
#include "core/base/math_rotations.h"
#include "render3d/model/mdl_nodes.h"
#include "sdk/math.h"
#include "sdk/string.h"

namespace {

constexpr int32_t kListEnd = -1;

SdkVec3 sub(const SdkVec3& a, const SdkVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
SdkVec3 add(const SdkVec3& a, const SdkVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
SdkVec3 half(const SdkVec3& a, const SdkVec3& b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f}; }
float dot(const SdkVec3& a, const SdkVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(const SdkVec3& a) { return sqrtf(dot(a, a)); }
// A squared length that is zero (also by underflow) or not finite cannot be divided by.
bool usable_length_sq(float length_sq) { return length_sq > 0.0f && __builtin_isfinite(length_sq); }

// A bone's world matrix as the last update left it (the simulation's, for chain bones).
SdkMat4* world_of(GmoBone* bone) { return reinterpret_cast<SdkMat4*>(GmoBoneMatrix(bone)); }

SdkVec3 position(const SdkMat4& m) { return {m.rows[3].x, m.rows[3].y, m.rows[3].z}; }

SdkVec3 apply(const SdkMat4& m, const SdkVec3& p) {
  return {p.x * m.rows[0].x + p.y * m.rows[1].x + p.z * m.rows[2].x + m.rows[3].x,
          p.x * m.rows[0].y + p.y * m.rows[1].y + p.z * m.rows[2].y + m.rows[3].y,
          p.x * m.rows[0].z + p.y * m.rows[1].z + p.z * m.rows[2].z + m.rows[3].z};
}

// A line tested against a capsule: start, midpoint and end.
struct Line {
  SdkVec3 start, mid, end;
};

// The segment, and with side lines the two lines beside it, of one collision call; the bone
// that a push turns and its world matrix (changed in place).
struct Segment {
  Line lines[3];
  int count;
  GmoBone* bone;
  SdkMat4* world;
};

Line line(const SdkVec3& start, const SdkVec3& end) { return {start, half(start, end), end}; }

// Whether the collision gate lets the chain test this frame.
bool gate_open(const Chain& chain, const FighterObject* fighter) {
  const int32_t cls = ChainMotionClass(fighter);
  if (cls == 1 || cls == 2 || chain.transition != 0 || (chain.flags & kChainAlwaysSimulate)) return true;
  return (chain.flags & kChainCollideStanding) && fighter->action == 0;
}

// The two side offsets (half-width w across the chain's bone axis).
void side_offsets(uint32_t flags, float w, SdkVec3* plus, SdkVec3* minus) {
  if (flags & kChainAxisY) {
    *plus = {w, 0.0f, 0.0f};
  } else if (flags & kChainAxisZ) {
    *plus = {0.0f, w, 0.0f};
  } else {
    *plus = {0.0f, 0.0f, w};
  }
  *minus = {-plus->x, -plus->y, -plus->z};
}

// Pushes Q out of the capsule (A, B, radius r): the bone's world row X then points from S at
// the pushed point, and its local matrix follows. True on contact.
bool push_out(ChainJoint* joint, const Segment& segment, const SdkVec3& q, const SdkVec3& s, const SdkVec3& a,
              const SdkVec3& b, float r) {
  const SdkVec3 ab = sub(b, a);
  if (!usable_length_sq(dot(ab, ab))) return false;
  SdkVec3 f;
  if (!MathClosestOnLine(&f, &a, &b, &q)) return false;
  SdkVec3 c = f;
  if (!(dot(sub(a, f), sub(b, f)) < 0.0f)) c = dot(sub(a, f), sub(a, f)) <= dot(sub(b, f), sub(b, f)) ? a : b;
  const SdkVec3 n = sub(q, c);
  const float reach = r + joint->scaledRadius;
  const float n_sq = dot(n, n);
  if (!usable_length_sq(n_sq) || sqrtf(n_sq) >= reach) return false;
  const float to_surface = reach / sqrtf(n_sq);
  const SdkVec3 target = add(c, {n.x * to_surface, n.y * to_surface, n.z * to_surface});
  SdkMat4* w = segment.world;
  const SdkVec3 x = sub(target, s);
  w->rows[0] = {x.x, x.y, x.z, w->rows[0].w};
  MtxOrthonormalize('X', w, w);
  SdkMat4 l;
  BoneLocalFromWorld(&l, segment.bone, w);
  l.rows[3] = reinterpret_cast<const SdkMat4*>(segment.bone->local)->rows[3];
  sdk_copy_words(segment.bone->local, &l, 16);
  joint->flags |= kJointCollided;
  return true;
}

// Every capsule entry against the segment, as far as the list's end marker.
void test_capsules(ChainJoint* joint, const Segment& segment, ModelInstance* model, const CapsuleEntry* capsules,
                   float scale, float segment_length) {
  for (const CapsuleEntry* e = capsules; e->nodeA != kListEnd; ++e) {
    if (e->nodeA == joint->node || e->nodeB == joint->node) continue;
    // The body's nodes where the model's update left them (secondary motion moves none).
    const float* at_a = MdlNodePos(model, e->nodeA);
    const float* at_b = MdlNodePos(model, e->nodeB);
    if (at_a == nullptr || at_b == nullptr) continue;
    const SdkVec3 a = {at_a[0], at_a[1], at_a[2]};
    const SdkVec3 b = {at_b[0], at_b[1], at_b[2]};
    const SdkVec3 cmid = half(a, b);
    joint->scaledRadius = joint->radius * scale;
    const float r = e->radius * scale;
    const float bound = joint->scaledRadius + r + (segment_length + length(sub(a, b))) * 0.5f;
    int chosen = 0;
    float nearest = length(sub(segment.lines[0].mid, cmid));
    bool near = nearest <= bound;
    for (int k = 1; k < segment.count; ++k) {
      const float distance = length(sub(segment.lines[k].mid, cmid));
      near = near || distance <= bound;
      if (distance < nearest) chosen = k, nearest = distance;
    }
    if (!near) continue;
    const Line& l = segment.lines[chosen];
    if (!push_out(joint, segment, l.mid, l.start, a, b, r)) push_out(joint, segment, l.end, l.start, a, b, r);
  }
}

bool arguments_usable(const ChainOwner* owner, const Chain* chain, const ModelInstance* model, const ChainJoint* joint,
                      const CapsuleEntry* capsules) {
  return owner != nullptr && chain != nullptr && owner->fighter != nullptr && model != nullptr && joint != nullptr &&
         capsules != nullptr;
}

}  // namespace

int32_t ChainCollideBody(ChainOwner* owner, Chain* chain, ModelInstance* model, ChainJoint* joint,
                         const CapsuleEntry* capsules) {
  if (!arguments_usable(owner, chain, model, joint, capsules)) return 0;
  if (!gate_open(*chain, owner->fighter)) return 1;
  GmoBone* bone = ChainNodeBone(model, joint->node);
  GmoBone* parent = ChainParentBone(bone);
  if (bone == nullptr || parent == nullptr) return 0;
  joint->flags &= ~kJointCollided;
  joint->scale = ChainModelScaleAverage(model);
  SdkVec3 plus, minus;
  side_offsets(chain->flags, joint->halfWidth, &plus, &minus);
  SdkMat4* pw = world_of(parent);
  const SdkMat4 jw = *world_of(bone);
  const SdkVec3 p0 = position(*pw), p1 = position(jw);
  Segment segment = {{line(p0, p1)}, 1, parent, pw};
  if (chain->flags & kChainSideLines) {
    segment.lines[1] = line(apply(*pw, plus), apply(jw, plus));
    segment.lines[2] = line(apply(*pw, minus), apply(jw, minus));
    segment.count = 3;
  }
  test_capsules(joint, segment, model, capsules, joint->scale, length(sub(p0, p1)));
  return 1;
}

int32_t ChainCollideTip(ChainOwner* owner, Chain* chain, ModelInstance* model, ChainJoint* joint,
                        const CapsuleEntry* capsules, const SdkVec3* tipOffset) {
  if (!arguments_usable(owner, chain, model, joint, capsules) || tipOffset == nullptr) return 0;
  if (!gate_open(*chain, owner->fighter)) return 1;
  GmoBone* bone = ChainNodeBone(model, joint->node);
  if (bone == nullptr) return 0;
  joint->flags &= ~kJointCollided;
  joint->scale = ChainModelScaleAverage(model);
  SdkVec3 plus, minus;
  side_offsets(chain->flags, joint->halfWidth, &plus, &minus);
  SdkMat4* bw = world_of(bone);
  const SdkVec3 p0 = position(*bw);
  const SdkVec3 t = *tipOffset;
  const SdkVec3 tip = apply(*bw, {t.x * joint->scale, t.y * joint->scale, t.z * joint->scale});
  Segment segment = {{line(p0, tip)}, 1, bone, bw};
  if (chain->flags & kChainSideLines) {
    // The tip's side points: the side offsets moved along the chain's bone axis to the tip.
    SdkVec3 along = {t.x, 0.0f, 0.0f};
    if (chain->flags & kChainAxisY) along = {0.0f, t.y, 0.0f};
    else if (chain->flags & kChainAxisZ) along = {0.0f, 0.0f, t.z};
    segment.lines[1] = line(apply(*bw, plus), apply(*bw, add(plus, along)));
    segment.lines[2] = line(apply(*bw, minus), apply(*bw, add(minus, along)));
    segment.count = 3;
  }
  test_capsules(joint, segment, model, capsules, joint->scale, length(sub(p0, tip)));
  return 1;
}
