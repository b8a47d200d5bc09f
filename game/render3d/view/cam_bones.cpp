// The scripted moves' reference frame from two bones: one on the fighter and one on its
// target (or on a throw partner), the frame between them upright; with one bone, that bone's
// axes made upright; with none, the arena floor.
#include "battle/battle_state.h"
#include "fighters/chr_partner.h"
#include "fighters/stage_arena.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/view/cam_pick.h"
#include "render3d/view/cam_track.h"
#include "render3d/view/cam_vectors.h"

using namespace cam_vectors;

namespace {

constexpr int32_t kNoBone = -100;
constexpr uint32_t kThrowPair = 0x20000;     // +564
constexpr uint32_t kPairReversed = 0x40000;  // +564
constexpr uint32_t kPairFacing = 0x200000;   // +528
constexpr uint32_t kFacingLeft = 0x4;        // the side record's first word
constexpr SdkVec3 kUp = {0.0f, 1.0f, 0.0f};

struct Bone {
  const float* matrix = nullptr;
  const FighterObject* owner = nullptr;
};

ModelInstance* model_of(const FighterObject* f) { return reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(f->model)); }

// Gives an empty Bone for a null fighter, a negative index, a fighter without a model or a node
// the model does not have. Matrix and owner are set together or not at all, so callers test the
// matrix alone.
Bone take(const FighterObject* f, int32_t index) {
  if (f == nullptr || index < 0 || f->model == 0 || MdlNodeValid(model_of(f), index) < 0) return {};
  const float* m = MdlNodeMatrix(model_of(f), index);
  return m != nullptr ? Bone{m, f} : Bone{};
}

bool side_flag(const FighterObject* f) {
  const uint32_t bit = (f->player & 1) == 0 ? 0x4 : 0x8;
  return (GameBattle.side_flags & bit) != 0;
}

// In a throw pair: +564 0x20000, its side flag and a partner.
const FighterObject* throw_partner(const FighterObject* f) {
  if (f == nullptr || (f->status[kFighterStatus564] & kThrowPair) == 0 || !side_flag(f)) return nullptr;
  return ChrGetPartner(f);
}

// Also true when the facing bit is clear, so a pair runs unreversed only with that bit set and the
// reversed bit clear.
bool reverses(const FighterObject* member) {
  return (member->state_flags & kPairFacing) == 0 || (member->status[kFighterStatus564] & kPairReversed) != 0;
}

SdkVec3 row(const float* m, int r) { return from_floats(m + 4 * r); }

void set_frame(SdkMat4* out, const SdkVec3& x, const SdkVec3& y, const SdkVec3& z, const SdkVec3& p) {
  out->rows[0] = {x.x, x.y, x.z, 0.0f};
  out->rows[1] = {y.x, y.y, y.z, 0.0f};
  out->rows[2] = {z.x, z.y, z.z, 0.0f};
  out->rows[3] = {p.x, p.y, p.z, 1.0f};
}

float arena_floor() { return StgGetArenaCorner(0)->y; }

// The bone's rows are reordered: row 2 becomes x, row 1 z and row 0 y. With upright 0 the axes
// come from the owner's root node where it has one, but the position is still the bone's own.
void from_one(SdkMat4* out, const Bone& bone, int32_t upright) {
  const float* axes = bone.matrix;
  if (upright == 0) {
    const float* root = MdlNodeMatrix(model_of(bone.owner), 0);
    if (root != nullptr) axes = root;
  }
  SdkVec3 x = row(axes, 2), z = row(axes, 1);
  SdkVec3 y = row(axes, 0);
  if (upright != 0) {
    const float lean = x.y < 0.0f ? -x.y : x.y;
    // An x axis this close to vertical has little horizontal part left to cross with up (about
    // 0.44 of a unit vector at 0.9), so the heading is taken from z instead. Otherwise x decides
    // the heading and z is derived from it.
    if (lean > 0.9f) {
      x = normalize(up_cross(z));
      z = normalize(cross_up(x));
    } else {
      x = normalize_guarded(x);
      z = normalize(cross_up(x));
      x = normalize(up_cross(z));
    }
    y = kUp;
  }
  const uint32_t* side = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(bone.owner->side_record));
  // Only x is negated, which mirrors the frame instead of turning it: offsets along x change sides
  // while those along y and z stay.
  if (side != nullptr && (side[0] & kFacingLeft) != 0) x = scale(x, -1.0f);
  set_frame(out, x, y, z, row(bone.matrix, 3));
}

// Takes x along the line from a to b with the height removed, and puts the origin midway. For a at
// (0, 1, 0) and b at (4, 3, 0), x is (1, 0, 0) and the origin (2, 2, 0). Reversing negates x and
// z, half a turn about up, and leaves the origin alone.
void from_two(SdkMat4* out, const Bone& a, const Bone& b, bool reversed) {
  const SdkVec3 pa = row(a.matrix, 3), pb = row(b.matrix, 3);
  const SdkVec3 d = normalize_guarded(reversed ? sub(pa, pb) : sub(pb, pa));
  const SdkVec3 z = normalize_guarded(cross_up(d));
  const SdkVec3 x = normalize_guarded(up_cross(z));
  set_frame(out, x, kUp, z, scale(add(pa, pb), 0.5f));
}

void floor_frame(SdkMat4* out) {
  sdk_mat4_identity(out);
  out->rows[3].y = arena_floor();
}

}  // namespace

extern "C" {

void CamMatrixFromBones(SdkMat4* out, FighterObject* fighter, int32_t bone_a, int32_t bone_b, int32_t upright) {
  const bool to_arena = bone_a == kNoBone || bone_b == kNoBone;
  // kNoBone stands in as bone 0, which still supplies axes, so only other negative indices reach
  // the early exit below.
  const int32_t ia = bone_a == kNoBone ? 0 : bone_a, ib = bone_b == kNoBone ? 0 : bone_b;
  if (ia < 0 && ib < 0) {
    floor_frame(out);
    return;
  }
  const FighterObject* target = fighter != nullptr ? cam_pick::object_at(fighter->target) : nullptr;
  bool reversed = false;
  Bone a = take(fighter, ia);
  if (a.matrix == nullptr) {
    // A bone the fighter cannot supply is looked for on the throw partner of its target.
    if (const FighterObject* partner = throw_partner(target)) {
      a = take(partner, ia);
      if (a.matrix != nullptr && reverses(partner)) reversed = true;
    }
  }
  Bone b = take(target, ib);
  if (b.matrix == nullptr) {
    if (const FighterObject* partner = throw_partner(fighter)) {
      b = take(partner, ia);
      if (b.matrix != nullptr && reverses(partner)) reversed = true;
    }
  }
  if (a.matrix != nullptr && b.matrix != nullptr) {
    from_two(out, a, b, reversed);
  } else if (a.matrix != nullptr || b.matrix != nullptr) {
    from_one(out, a.matrix != nullptr ? a : b, upright);
  } else {
    floor_frame(out);
  }
  // Replaces the position only; the axes found from the bones stay.
  if (to_arena) out->rows[3] = {0.0f, arena_floor(), 0.0f, 1.0f};
}

}  // extern "C"
