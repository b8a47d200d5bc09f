// The points the tracking camera keeps in view: a fighter's body (its root or chest node, or
// its position) raised to its focus height, and pulled toward its target while it is tied to
// one.
#include "battle/pair_event.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/view/cam_track.h"
#include "render3d/view/cam_vectors.h"
#include "shared/fighter_object.h"

using namespace cam_vectors;

namespace {

constexpr int32_t kRootNode = 0, kChestNode = 3, kRaiseNodes[] = {3, 18, 21};
constexpr uint32_t kTiedToTarget = 0x800000;  // +560
constexpr uint32_t kAirborne = 0x4;           // +540
constexpr int32_t kEventKindRush = 2, kEventLateStep = 7;
constexpr float kEventHeight = 5.25f, kRaisedBy = 0.5f, kTiedPull = 4.0f, kTiedReach = 8.0f, kTiedApart = 0.001f;

// The rules differ in their resting point: kPair falls back on the root node, kGroup on the
// fighter's position.
enum class Rule { kPair, kGroup };

ModelInstance* model_of(const FighterObject* f) { return reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(f->model)); }

SdkVec3 node_or_position(const FighterObject* f, int32_t node) {
  const float* p = MdlNodePos(model_of(f), node);
  return p != nullptr ? from_floats(p) : from_floats(f->position);
}

// All three nodes must be more than 0.5 above the floor value; one missing node makes it false.
bool raised(const FighterObject* f) {
  for (int32_t node : kRaiseNodes) {
    const float* p = MdlNodePos(model_of(f), node);
    if (p == nullptr || !(p[1] > f->floor_value + kRaisedBy)) return false;
  }
  return true;
}

SdkVec3 body_point(const BattleCamera* cam, const FighterObject* f, Rule rule) {
  const uint32_t b = f->status[kFighterStatus532], c = f->status[kFighterStatus540];
  if (rule == Rule::kPair) {
    if ((b & 0x8) != 0 || (c & kAirborne) != 0) return node_or_position(f, kChestNode);
    SdkVec3 p = node_or_position(f, kRootNode);
    if (f->character == 79 && cam->mode != 13) {
      p.y += 1.0f;
      p.z += 5.0f;
    }
    return p;
  }
  // Tested first, so this action stays on the position even when the airborne or raised test would
  // pick the chest.
  if (f->character == 41 && f->action == 0xC1) return from_floats(f->position);
  if ((b & 0x3008008) != 0 || (c & kAirborne) != 0 || raised(f)) return node_or_position(f, kChestNode);
  return from_floats(f->position);
}

// Steps 1-3: none without a model or side record.
bool own_point(const BattleCamera* cam, const FighterObject* f, Rule rule, SdkVec3* out) {
  // The output gets a default at the origin, at focus height, before the checks, so it holds a
  // usable point even when false is returned.
  const float height = CamTrackCurrent()->focus_height;
  *out = {0.0f, height, 0.0f};
  if (f == nullptr || f->model == 0 || f->side_record == 0) return false;
  const PairEventState* event = BtlPairEvent();
  SdkVec3 p;
  // During the early steps of this event the height is fixed, so the root node's own vertical
  // movement does not reach the camera.
  if (event->kind == kEventKindRush && event->step < kEventLateStep) {
    p = node_or_position(f, kRootNode);
    p.y = kEventHeight;
  } else {
    p = body_point(cam, f, rule);
  }
  // A lower limit only: with ground at 1.0 and a focus height of 1.2, a point at 1.5 rises to 2.2
  // and one at 3.0 stays.
  if (p.y < f->ground_height + height) p.y = f->ground_height + height;
  *out = p;
  return true;
}

// Returns 0 only when the fighter has no point of its own; a missing target or tie still returns 1
// with the unpulled point.
int focus(const BattleCamera* cam, const FighterObject* f, Rule rule, SdkVec3* out) {
  if (!own_point(cam, f, rule, out)) return 0;
  const PairEventState* event = BtlPairEvent();
  if (event->kind == kEventKindRush && event->step < kEventLateStep) return 1;
  const FighterObject* target = reinterpret_cast<const FighterObject*>(static_cast<uintptr_t>(f->target));
  if ((f->status[kFighterStatus560] & kTiedToTarget) == 0 || target == nullptr) return 1;
  SdkVec3 q;
  // The result is not tested: a target without a model or side record contributes the default
  // point at the origin.
  own_point(cam, target, rule, &q);
  const SdkVec3 d = sub(*out, q);
  // Points this close give no usable direction to normalize, so the fighter's own point stands.
  if (length(d) < kTiedApart) return 1;
  const SdkVec3 toward = normalize(d);
  // With points at x = 20 and x = 0, a mutual tie gives 10 + 4 = 14, and the other fighter, if it
  // targets this one, gets 6. When only this fighter is tied, its point lies 8 from the target's,
  // at x = 8.
  if ((target->status[kFighterStatus560] & kTiedToTarget) != 0) {
    *out = add(scale(add(*out, q), 0.5f), scale(toward, kTiedPull));
  } else {
    *out = add(q, scale(toward, kTiedReach));
  }
  return 1;
}

}  // namespace

extern "C" {

int CamFocusPoint(const BattleCamera* cam, const FighterObject* fighter, SdkVec3* out) {
  return focus(cam, fighter, Rule::kPair, out);
}

int CamFocusPointGroup(const BattleCamera* cam, const FighterObject* fighter, SdkVec3* out) {
  return focus(cam, fighter, Rule::kGroup, out);
}

}  // extern "C"
