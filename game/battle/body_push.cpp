/*
 * Separates fighters whose body spheres overlap. The pass first clears the pushed flags, then
 * walks pairs of objects from different team lists, filters them by state and by the running
 * paired event, and measures their deepest contact. That depth is split between the two, and each
 * is moved horizontally through its model, or directly in its position when it has no model. A
 * moved position is written back at once, so a later pair starts from where an earlier push left
 * the fighter.
 */
#include "battle/body_push.h"

#include "battle/battle_state.h"
#include "battle/extra_volumes.h"
#include "battle/pair_event.h"
#include "core/base/math_utils.h"
#include "fighters/chr_movement.h"
#include "fighters/chr_partner.h"
#include "fighters/chr_placement.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/col_volume.h"
#include "render3d/model/mdl_pose.h"

namespace {

constexpr uint32_t kCompanion = 0x8, kRemoved = 0x80, kWaitingOnHold = 0x400000;  // +528
constexpr uint32_t kPushed = 0x20;                                                 // +540
constexpr uint32_t kNormalMask = 0x200, kLaunchedMask = 0x400;

ModelInstance* model_of(const FighterObject* f) { return reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(f->model)); }

// Both sides of a pair must pass this. Any one of the excluding bits is enough to leave the object
// out, and during a paired event outsiders are neither pushed nor push others.
bool takes_part(const FighterObject* x) {
  return (x->state_flags & (kRemoved | kWaitingOnHold)) == 0 && (x->status[kFighterStatus552] & 0x401) == 0 &&
         ChrInPlay(x) != 0 && ChrInEventPair(x) != 0;
}

// Selects which of the fighter's spheres count, by their flags; the two fighters of a pair may use
// different masks.
uint32_t push_mask(const FighterObject* x) {
  return (x->status[kFighterStatus532] & 0x600000) != 0 ? kLaunchedMask : kNormalMask;
}

// The deepest overlap of the two fighters' masked body spheres; 0 when none touches.
float contact_depth(FighterObject* p, FighterObject* r) {
  const uint32_t mask_p = push_mask(p), mask_r = push_mask(r);
  // Only the deepest contact counts and depths are not summed: contacts of 0.1 and 0.3 give 0.3.
  // Starting from 0 also makes no contact and a non-positive depth look the same to push_pair.
  float deepest = 0.0f;
  for (int32_t l = 0; l < kExtraSpheres; ++l) {
    const auto* a = static_cast<const ColSphere*>(VolSphereB(p, l));
    if ((a->flags & mask_p) == 0) continue;
    for (int32_t m = 0; m < kExtraSpheres; ++m) {
      const auto* b = static_cast<const ColSphere*>(VolSphereB(r, m));
      ColContact contact = {};
      if ((b->flags & mask_r) == 0 || ColTestContact(&contact, a, b) == 0) continue;
      if (contact.depth > deepest) deepest = contact.depth;
    }
  }
  return deepest;
}

// The shares of the depth: one side held in place (+552 0x800) takes none, one under the
// status flag 0x2000 none, one with +568 0x8 all; later rules override earlier ones.
void shares(const FighterObject* p, const FighterObject* r, float& sp, float& sr) {
  sp = sr = 0.5f;
  // A rule speaks only when exactly one side has the property; otherwise the shares stay as the
  // earlier rules left them. If p alone has the 0x800 bit the shares become 0 and 1, and if p
  // alone also has +568 0x8 the last rule turns them into 1 and 0.
  const auto decide = [&](bool has_p, bool has_r, float p_share) {
    if (has_p == has_r) return;
    sp = has_p ? p_share : 1.0f - p_share;
    sr = 1.0f - sp;
  };
  decide((p->status[kFighterStatus552] & 0x800) != 0, (r->status[kFighterStatus552] & 0x800) != 0, 0.0f);
  decide(ChrStatusFlagsB(p, 0x2000) != 0, ChrStatusFlagsB(r, 0x2000) != 0, 0.0f);
  decide((p->status[kFighterStatus568] & 0x8) != 0, (r->status[kFighterStatus568] & 0x8) != 0, 1.0f);
}

SdkVec3 position_of(const FighterObject* f) { return {f->position[0], f->position[1], f->position[2]}; }

// The position refreshed from the model's root node (a fighter without a model keeps its own).
SdkVec3 refreshed(FighterObject* f) {
  if (ModelInstance* model = model_of(f)) {
    SdkVec3 root;
    MdlGetRootPos(model, &root);
    f->position[0] = root.x;
    f->position[1] = root.y;
    f->position[2] = root.z;
  }
  return position_of(f);
}

// Half the horizontal distance between the current and previous position, which push_pair adds to
// the fighter's part of the depth. Height is ignored.
float half_root_offset(const FighterObject* f) {
  const float dx = f->position[0] - f->previous_position[0], dz = f->position[2] - f->previous_position[2];
  return 0.5f * MathSqrt(dx * dx + dz * dz);
}

// The model follows the pushed position, and the position the model.
void move_to(FighterObject* f, const SdkVec3& from, float x, float z) {
  f->status[kFighterStatus540] |= kPushed;
  ModelInstance* model = model_of(f);
  if (model == nullptr) {
    f->position[0] = x;
    f->position[2] = z;
    return;
  }
  // The model takes an offset, not a target, so the step is measured from the refreshed position
  // the target was computed from. The zero y leaves the height to the fighter's own movement.
  const SdkVec3 by = {x - from.x, 0.0f, z - from.z};
  MdlMoveBy(model, &by);
  ChrSyncPositionFromModel(f);
}

void push_pair(FighterObject* p, FighterObject* r) {
  const float depth = contact_depth(p, r);
  if (depth <= 0.0f) return;
  // Both positions are refreshed before half_root_offset runs, because it reads the position field
  // updated here.
  const SdkVec3 p0 = refreshed(p), r0 = refreshed(r);
  float sp, sr;
  shares(p, r, sp, sr);
  const float hp = half_root_offset(p), hr = half_root_offset(r);
  // Points from r to p in the ground plane, so p moves along +n and r along -n.
  SdkVec3 n = {p0.x - r0.x, 0.0f, p0.z - r0.z};
  VecNormalizeSafe(&n);
  // With depth 0.2, equal shares and an offset of 0.1 since the previous position, a fighter moves
  // 0.05 + 0.1 = 0.15. A share of 0 removes only the depth part of the step.
  const float step_p = hp + depth * sp, step_r = hr + depth * sr;
  move_to(p, p0, p0.x + n.x * step_p, p0.z + n.z * step_p);
  move_to(r, r0, r0.x - n.x * step_r, r0.z - n.z * step_r);
}

// The pass already pairs different lists, so this compares the team field itself: a companion does
// not push, and is not pushed by, an object of its own team.
bool same_team_companions(const FighterObject* p, const FighterObject* r) {
  return ((p->state_flags | r->state_flags) & kCompanion) != 0 && p->team == r->team;
}

FighterObject* owner_or_self(const FighterObject* f) {
  if ((f->state_flags & (kCompanion | 0x60)) == 0) return const_cast<FighterObject*>(f);
  FighterObject* owner = ChrGetOwner(f);
  return owner != nullptr ? owner : const_cast<FighterObject*>(f);
}

}  // namespace

extern "C" {

int32_t ChrInEventPair(const FighterObject* f) {
  if (f == nullptr) return 0;
  const PairEventState& e = GameEventBlock.event;
  // Other event kinds put no limit on who takes part.
  if (e.kind != 1 && e.kind != 2 && e.kind != 8) return 1;
  const FighterObject* first = ChrGetBySlot(e.slots[0]);
  const FighterObject* second = ChrGetBySlot(e.slots[1]);
  const FighterObject* partner = e.kind == 8 && first != nullptr ? ChrGetPartner(first) : nullptr;
  const FighterObject* x = owner_or_self(f);
  // x is never null here, so an event slot without a fighter matches nobody.
  return x == first || x == second || (partner != nullptr && x == partner) ? 1 : 0;
}

void ChrClearPushedFlag(FighterObject* fighter) {
  if (fighter != nullptr) fighter->status[kFighterStatus540] &= ~kPushed;
}

void ChrBodyPushPass(void) {
  // All flags are cleared before the first pair is tested; clearing them inside the pair loop
  // would wipe the mark of a push made earlier in the same pass.
  for (int32_t team = 0; team < kTeamLists; ++team) {
    for (TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      if (node->object != nullptr && (node->object->state_flags & kRemoved) == 0) ChrClearPushedFlag(node->object);
    }
  }
  for (int32_t j = 0; j < kTeamLists; ++j) {
    for (TeamListNode* pn = ChrTeamFirstNode(j); pn != nullptr; pn = pn->next) {
      FighterObject* p = pn->object;
      if (p == nullptr || !takes_part(p)) continue;
      // Starting at j + 1 visits each pair of lists once, so no pair is pushed twice with its
      // roles swapped.
      for (int32_t k = j + 1; k < kTeamLists; ++k) {
        for (TeamListNode* rn = ChrTeamFirstNode(k); rn != nullptr; rn = rn->next) {
          FighterObject* r = rn->object;
          if (r == nullptr || r == p || !takes_part(r) || same_team_companions(p, r)) continue;
          if (((p->state_flags | r->state_flags) & kCompanion) == 0) ChrKeepNearCentre(p, r);
          push_pair(p, r);
        }
      }
    }
  }
}

}  // extern "C"
