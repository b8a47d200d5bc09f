/*
 * Moves fighters by moving their models and then copying the root node back into the fighter, so
 * the model holds the true place and position is a copy. ChrApplySpeeds sums the speed components
 * into one offset per call, while ChrMoveWithLink applies a given offset to a fighter and its grab
 * partner. Both end in ChrSyncPositionFromModel, which also keeps the descending bit up to date.
 * Code that moves a model directly must sync afterwards, or distance and facing work from the old
 * place.
 */
#include "fighters/chr_movement.h"

#include "battle/battle_state.h"
#include "battle/chr_model_value.h"
#include "battle/launch_gravity.h"
#include "battle/motion_rate.h"
#include "battle/pair_event.h"
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "fighters/chr_status.h"
#include "render3d/gmo/gmo_animate.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/view/battle_camera.h"
#include "shared/fighter_object.h"

namespace {

// Angles are 16-bit with 65536 units to a full turn, so 90 degrees become 16384.
constexpr float kUnitsPerDegree = 182.04445f;
constexpr int32_t kQuarterTurn = 16384;
constexpr int32_t kCameraFollowsGrab = 11;
constexpr uint32_t kForwardDropped = 0x200000 | 0x400000;  // +532
constexpr uint32_t kCarriesSpeed = 0x8 | 0x10;             // +532
constexpr uint32_t kDescentPending = 0x4;                  // +560

ModelInstance* model_of(const FighterObject* f) { return reinterpret_cast<ModelInstance*>(f->model); }

int32_t units(float degrees) { return static_cast<int32_t>(kUnitsPerDegree * degrees); }

// speed += delta, both cleared once the sum reaches or crosses 0 (from a positive speed) or
// reaches 0 or above (from 0 or a negative one).
void advance(float& speed, float& change, float delta) {
  const float next = speed + delta;
  // Stops a decaying speed at 0 instead of letting it reverse: 0.5 with -0.2 a step goes 0.3, 0.1,
  // then 0, and the change is cleared with it.
  if (speed > 0.0f ? next <= 0.0f : next >= 0.0f) {
    speed = 0.0f;
    change = 0.0f;
    return;
  }
  speed = next;
}

// The landing slide stops the same way, and at once when it is exactly 0.
void advance_slide(float& speed, float& change, float delta) {
  // Without this test a negative change would start a finished slide again, since advance lets a
  // speed of 0 go below 0.
  if (speed == 0.0f) {
    speed = 0.0f;
    change = 0.0f;
    return;
  }
  advance(speed, change, delta);
}

void add_along(SdkVec3& offset, float speed, int32_t angle) {
  offset.x += speed * MathSin16(angle);
  offset.z += speed * MathCos16(angle);
}

void move_model(FighterObject* f, const SdkVec3* offset) {
  ModelInstance* m = model_of(f);
  MdlMoveBy(m, offset);
  ModelInstMovedHook(m);
  ChrSyncPositionFromModel(f);
}

// The fighter a grab link moves along with this one: the held one pointing back at its
// holder, or the holder pointing back at the held one.
FighterObject* linked_partner(const FighterObject* f) {
  // Links are held as 32-bit addresses and must agree in both directions, so a one-sided link
  // moves nobody. A fighter with the grabbing bit is handled as the holder only, even if it is
  // marked grabbed too.
  const uint32_t self = reinterpret_cast<uint32_t>(f);
  if ((f->status[kFighterStatus532] & kChrGrabbing) != 0) {
    auto* held = reinterpret_cast<FighterObject*>(f->grab_link);
    if (held != nullptr && (held->status[kFighterStatus532] & kChrGrabbed) != 0 && held->holder == self) return held;
    return nullptr;
  }
  auto* holder = reinterpret_cast<FighterObject*>(f->holder);
  if (holder != nullptr && (holder->status[kFighterStatus532] & kChrGrabbing) != 0 && holder->grab_link == self) {
    return holder;
  }
  return nullptr;
}

}  // namespace

extern "C" {

void ModelInstUpdateGmo(ModelInstance* instance) {
  if (instance != nullptr) GmoUpdate(instance->model, 0xFFFF);
}

void ChrSyncPositionFromModel(FighterObject* fighter) {
  if (fighter == nullptr || fighter->model == 0) return;
  ModelInstance* m = model_of(fighter);
  ModelInstUpdateGmo(m);
  SdkVec3 root;
  MdlGetRootPos(m, &root);
  fighter->position[0] = root.x, fighter->position[1] = root.y, fighter->position[2] = root.z;
  uint32_t& s540 = fighter->status[kFighterStatus540];
  if ((s540 & kChrAirborne) != 0) {
    // Height is compared with previous_position, which is not updated here; an equal height counts
    // as not descending. On the ground the bit is left as it was.
    if (root.y < fighter->previous_position[1]) {
      const bool starts = (s540 & kChrDescending) == 0;
      s540 |= kChrDescending;
      // Gravity switches only on the change into descent, so a repeated sync while still falling
      // does not switch it again.
      if (starts && (fighter->status[kFighterStatus560] & kDescentPending) != 0) ChrSwitchGravity(fighter);
    } else {
      s540 &= ~kChrDescending;
    }
  }
  fighter->state_flags |= kChrPositionSynced;
}

float ChrTimeRate(const FighterObject* fighter) {
  const float scale = ChrStatusMotionScale(fighter);
  const float off = scale - 1.0f;
  // Close to 1 the rate is exactly 1.0, so tiny deviations of the scale do not alter movement.
  if (off <= 0.001f && off >= -0.001f) return 1.0f;
  return BtlMotionRate(fighter);
}

// Each component adds its present speed first and advances afterwards, so a change shows up in the
// next call's move. The rate scales the finished offset and, for most components, the speed change
// too.
void ChrApplySpeeds(FighterObject* f) {
  if (f == nullptr || f->model == 0) return;
  const float rate = ChrTimeRate(f);
  const int32_t yaw = MdlGetYaw(model_of(f));
  const float sine = MathSin16(yaw), cosine = MathCos16(yaw);
  // Hit stop holds back the vertical speed and the landing slide only; the other components carry
  // on.
  const bool hit_stop = BtlAnyHitStop() != 0;
  SdkVec3 offset = {0.0f, 0.0f, 0.0f};
  if (f->speed_x != 0.0f || f->speed_x_change != 0.0f) {
    offset.x += f->speed_x * sine;
    advance(f->speed_x, f->speed_x_change, f->speed_x_change);
  }
  // Vertical speed bypasses advance because it has to pass through 0: 2 with -1 a step runs 2, 1,
  // 0, -1, where advance would stop at the top. Testing the change as well keeps the fall going
  // when the speed is exactly 0.
  if ((f->speed_y != 0.0f || f->speed_y_change != 0.0f) && !hit_stop && BtlEventHoldsPair() == 0) {
    offset.y += f->speed_y;
    f->speed_y += f->speed_y_change * rate;
  }
  offset.z += f->speed_z * cosine;
  advance(f->speed_z, f->speed_z_change, f->speed_z_change * rate);
  // The cast wraps the sideways angle into the signed 16-bit range: 24576 + 16384 = 40960 becomes
  // -24576.
  add_along(offset, f->speed_side, static_cast<int16_t>(yaw + kQuarterTurn));
  advance(f->speed_side, f->speed_side_change, f->speed_side_change * rate);
  if ((f->status[kFighterStatus532] & kForwardDropped) != 0) {
    f->speed_forward = 0.0f;
    f->speed_forward_change = 0.0f;
  } else {
    offset.x += f->speed_forward * sine;
    offset.z += f->speed_forward * cosine;
    advance(f->speed_forward, f->speed_forward_change, f->speed_forward_change * rate);
  }
  // The stage object has no movement routine of its own for fighters: the offset stays.
  const bool carried = (f->status[kFighterStatus540] & kChrAirborne) != 0 ||
                       (f->status[kFighterStatus532] & kCarriesSpeed) != 0;
  // The carried speed follows its own stored direction, not the yaw, and is not reduced here.
  if (carried && f->carried_speed != 0.0f) add_along(offset, f->carried_speed, units(f->carried_direction));
  if (!hit_stop && (f->slide_speed != 0.0f || f->slide_change != 0.0f)) {
    add_along(offset, f->slide_speed, units(f->slide_direction));
    advance_slide(f->slide_speed, f->slide_change, f->slide_change * rate);
  }
  offset.x *= rate, offset.y *= rate, offset.z *= rate;
  MdlMoveBy(model_of(f), &offset);
  ChrSyncPositionFromModel(f);
  ChrSaveModelValue(f);
}

// The offset must not be null. The fighter itself moves in any case; a null result only says that
// no partner moved with it.
FighterObject* ChrMoveWithLink(FighterObject* fighter, const SdkVec3* offset, int32_t alone) {
  if (fighter == nullptr || fighter->model == 0) return nullptr;
  move_model(fighter, offset);
  if (alone != 0 || (fighter->status[kFighterStatus532] & (kChrGrabbing | kChrGrabbed)) == 0) return nullptr;
  BattleCamera* camera = BattleCameraCurrent();
  if (camera != nullptr && camera->mode == kCameraFollowsGrab) {
    // The camera path shifts once for the pair, and does so before the partner is looked up, so it
    // follows even if the link turns out not to hold.
    camera->path_origin.x += offset->x, camera->path_origin.y += offset->y, camera->path_origin.z += offset->z;
  }
  FighterObject* partner = linked_partner(fighter);
  if (partner == nullptr || partner->model == 0) return nullptr;
  // The partner is moved directly instead of through ChrMoveWithLink, which would follow the link
  // back and move the first fighter again.
  move_model(partner, offset);
  return partner;
}

float ChrDistance(const FighterObject* fighter, const FighterObject* other) {
  if (fighter == nullptr || other == nullptr) return 0.0f;
  const SdkVec3 a = {fighter->position[0], fighter->position[1], fighter->position[2]};
  const SdkVec3 b = {other->position[0], other->position[1], other->position[2]};
  return VecDistance(&a, &b);
}

float ChrFacingDot(const FighterObject* fighter, const FighterObject* other) {
  if (fighter == nullptr || other == nullptr || fighter->model == 0) return 0.0f;
  const float* m = MdlNodeMatrix(model_of(fighter), 0);
  if (m == nullptr) return 0.0f;
  SdkVec3 to = {other->position[0] - fighter->position[0], other->position[1] - fighter->position[1],
                other->position[2] - fighter->position[2]};
  VecNormalizeSafe(&to);
  // Elements 8 to 10 are the forward axis. With an unscaled matrix the result is 1 straight ahead,
  // 0 to the side and -1 behind; height differences count as well.
  return m[8] * to.x + m[9] * to.y + m[10] * to.z;
}

}  // extern "C"
