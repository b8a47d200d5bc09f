// A fighter pushed out of the stage's walls: three body spheres on its vertical axis swept
// from its position toward the arena's centre against the walls gathered near it.
#include "battle/chr_aim_target.h"
#include "fighters/chr_movement.h"
#include "fighters/chr_placement.h"
#include "fighters/stage_col_query.h"
#include "fighters/stage_col_work.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_instance.h"
#include "shared/fighter_object.h"

namespace {

constexpr int32_t kBodyNode = 3, kFeet[2] = {18, 21};
constexpr uint32_t kStandsUpright = 0x200000 | 0x400000;  // +532
constexpr uint32_t kTurnsFree = 0x2000;                   // +532
constexpr uint32_t kStoredBodyMatrix = 0x10000000;        // +556
constexpr uint32_t kSizesPushOutA = 0x80, kSizesPushOutB = 0x100;  // list B sphere flags
constexpr int32_t kSphereWords = 7, kSphereFlags = 1, kSphereRadius = 6, kListSpheres = 16;
constexpr float kLowestBody = 0.01f, kAbove = 0.01f, kWallReach = 12.0f, kPushLimit = 10.0f;
constexpr float kOnTarget = 0.001f, kTowardTarget = 0.6f;

ModelInstance* model_of(FighterObject* f) { return reinterpret_cast<ModelInstance*>(f->model); }

// The largest radius of the list B spheres with the flag, 0 when none has it.
float largest_radius(const FighterObject* f, uint32_t flag) {
  float largest = 0.0f;
  for (int32_t i = 0; i < kListSpheres; ++i) {
    const uint32_t* sphere = &f->volumes_b[i * kSphereWords];
    float radius;
    __builtin_memcpy(&radius, &sphere[kSphereRadius], 4);
    if ((sphere[kSphereFlags] & flag) != 0 && radius > largest) largest = radius;
  }
  return largest;
}

// A node's height, the position's when the model has no such node.
float node_height(FighterObject* f, int32_t node, float otherwise) {
  const float* p = f->model != 0 ? MdlNodePos(model_of(f), node) : nullptr;
  return p != nullptr ? p[1] : otherwise;
}

// The body node's height from the matrix its node state keeps (once, when asked for) or from
// its bone.
float body_height(FighterObject* f) {
  uint32_t& s556 = f->status[kFighterStatus556];
  const float* m = nullptr;
  if (f->model != 0) {
    if ((s556 & kStoredBodyMatrix) != 0) {
      m = MdlNodeWorldMatrix(model_of(f), kBodyNode);
    } else {
      m = MdlNodeMatrix(model_of(f), kBodyNode);
    }
  }
  s556 &= ~kStoredBodyMatrix;
  const float h = m != nullptr ? m[13] : f->position[1];
  return h < kLowestBody ? kLowestBody : h;
}

// The probe's height: the body node's, lowered to the feet's unless the fighter stands upright.
float probe_height(FighterObject* f) {
  float h = node_height(f, kBodyNode, f->position[1]);
  if ((f->status[kFighterStatus532] & kStandsUpright) != 0) return h;
  for (int32_t foot : kFeet) {
    const float y = node_height(f, foot, h);
    if (y < h) h = y;
  }
  return h;
}

// The candidates in use swept in table order into free contact records, until none is free.
void sweep_candidates(FighterObject* f, int32_t channel, const SdkVec3* centres, const float* radii) {
  const StgColCandidate* candidates = StgColCandidates(channel);
  const SdkVec3 start = {f->position[0], f->position[1], f->position[2]};
  const SdkVec3 origin = {0.0f, 0.0f, 0.0f};
  const SdkVec3 motion = {f->root_motion[0], f->root_motion[1], f->root_motion[2]};
  const int32_t capacity = StgColCapacity();
  for (int32_t i = 0; candidates != nullptr && i < capacity; ++i) {
    StgColContact* contact = StgColFreeContact(channel);
    if (contact == nullptr) return;
    const StgColCandidate& c = candidates[i];
    if ((c.flags & kStgColCandidateUsed) == 0) continue;
    const SdkMat4* transform = c.object != nullptr ? &c.object->transform : nullptr;
    StgColSweepPartB(c.part, c.triangle, contact, 3, centres, radii, &start, &origin, &motion, transform, 0);
  }
}

}  // namespace

extern "C" {

void ChrResolveStageCollision(FighterObject* fighter) {
  if (fighter == nullptr || (fighter->state_flags & kFighterRemoved) != 0) return;
  fighter->status[kFighterStatus540] &= ~kChrTouchesStage;
  if ((fighter->status[kFighterStatus552] & kChrNoPushOut) != 0) return;
  const float probe = probe_height(fighter);
  fighter->wall_push[0] = fighter->wall_push[1] = fighter->wall_push[2] = 0.0f;
  const float r1 = largest_radius(fighter, kSizesPushOutA), r2 = largest_radius(fighter, kSizesPushOutB);
  const float x = fighter->position[0], z = fighter->position[2];
  const float body = body_height(fighter);
  const SdkVec3 centres[3] = {{x, body, z}, {x, body, z}, {x, probe + kAbove, z}};
  const float radii[3] = {r1, r2, r2};
  const int32_t channel = StgColChannel(fighter->slot);
  StgColResetContacts(channel);
  StgColResetCandidates(channel);
  const SdkVec3 at = {fighter->position[0], fighter->position[1], fighter->position[2]};
  StgColGatherWalls(channel, 0, &probe, &at, r1 + kWallReach);
  sweep_candidates(fighter, channel, centres, radii);
  StgColContact* contacts = StgColContacts(channel);
  const SdkVec3 origin = {0.0f, 0.0f, 0.0f};
  if (StgColDecide(contacts, &origin, &at) != 1) return;
  SdkVec3 length, direction;
  if (StgColCombine(contacts, &length, &direction, kPushLimit) == nullptr) return;
  fighter->wall_push[0] = direction.x, fighter->wall_push[1] = direction.y, fighter->wall_push[2] = direction.z;
  fighter->status[kFighterStatus540] |= kChrTouchesStage;
  const float depth = length.x;
  SdkVec3 push = {direction.x * depth, direction.y * depth, direction.z * depth};
  const FighterObject* target = ChrGetAimTarget(fighter);
  if (target != nullptr && (fighter->status[kFighterStatus532] & kTurnsFree) == 0) {
    SdkVec3 n = {target->position[0] - x, 0.0f, target->position[2] - z};
    const float distance = sdk_vec3_length(&n);
    if (distance < kOnTarget) return;
    sdk_vec3_normalize(&n, &n);
    if (direction.x * n.x + direction.y * n.y + direction.z * n.z > kTowardTarget) push = {n.x * depth, 0.0f, n.z * depth};
  }
  ChrMoveWithLink(fighter, &push, 0);
}

}  // extern "C"
