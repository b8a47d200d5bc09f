/*
 * Advances one fighter by a battle frame, from ground point and fall to pose, position and body
 * matrix. The order matters: maybe_fall sets the airborne bit that give_gravity and the
 * last-ground update then test, so a new fall gets its gravity in the same step. The ground point
 * uses the position from before the pose update.
 */
#include "battle/motion_step.h"

#include "battle/motion_rate.h"
#include "battle/pair_event.h"
#include "core/base/math_utils.h"
#include "fighters/chr_movement.h"
#include "fighters/chr_slots.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/mdl_pose.h"

namespace {

constexpr uint32_t kStaysPut = 0x2600008;      // +532: held, airborne reaction, down
constexpr uint32_t kKeepsAloft = 0x40000000;   // +552
constexpr uint32_t kFalling = 0x2;             // +560
constexpr float kFallsAbove = 0.4f, kRootMoved = 0.00001f, kDriftLimit = 0.1f;
constexpr float kFallGravity = -0.0392f, kNoGravity = 0.0001f;
// 360 / 65536: facing counts 65536 units to a turn, so 16384 becomes 90 degrees.
constexpr float kDegreesPerUnit = 0.0054931640625f;
constexpr int32_t kFeet[2] = {18, 21};
constexpr int32_t kTranslationRow = 3;

bool airborne(const FighterObject* f) { return (f->status[kFighterStatus540] & kChrAirborne) != 0; }
bool stays_put(const FighterObject* f) { return (f->status[kFighterStatus532] & kStaysPut) != 0; }

float length(const float* v) { return __builtin_sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Off the ground by more than 0.4 with no event holding the pair: the fall starts, drifting
// along the facing at the root's speed (at most 0.1) when the root moved.
void maybe_fall(FighterObject* f) {
  if (airborne(f) || stays_put(f) || !(f->position[1] > kFallsAbove) || BtlEventHoldsPair() != 0) return;
  f->status[kFighterStatus560] |= kFalling;
  f->status[kFighterStatus540] |= kChrAirborne;
  const float apart[3] = {f->position[0] - f->previous_position[0], f->position[1] - f->previous_position[1],
                          f->position[2] - f->previous_position[2]};
  // A fighter that did not move still falls, but its carried speed, direction and other speeds
  // keep their earlier values.
  if (!(length(apart) > kRootMoved)) return;
  const float moved = length(f->root_motion);
  // The distance moved only opens this branch; the speed comes from the root motion: 0.05 carries
  // over as it is, 0.3 becomes 0.1.
  f->carried_speed = moved < kDriftLimit ? moved : kDriftLimit;
  f->carried_direction = static_cast<float>(f->facing) * kDegreesPerUnit;
  f->speed_x = 0.0f;
  f->speed_z = 0.0f;
  f->speed_side = 0.0f;
}

// A fall without gravity gets the fall's own.
void give_gravity(FighterObject* f) {
  if (!airborne(f)) return;
  // Zero is taken as a narrow band, so a vertical acceleration already set by another action is
  // kept.
  const bool none = f->speed_y_change < kNoGravity && f->speed_y_change > -kNoGravity;
  if (none && (f->status[kFighterStatus552] & kKeepsAloft) == 0 && BtlEventHoldsPair() == 0) {
    f->speed_y_change = kFallGravity;
  }
}

void body_between_feet(FighterObject* f, ModelInstance* model) {
  const float* a = MdlNodePos(model, kFeet[0]);
  const float* b = MdlNodePos(model, kFeet[1]);
  // If either foot node is missing, the matrix keeps its previous translation.
  if (a == nullptr || b == nullptr) return;
  const SdkVec3 middle = {0.5f * (a[0] + b[0]), 0.5f * (a[1] + b[1]), 0.5f * (a[2] + b[2])};
  MtxCopyRow(reinterpret_cast<SdkMat4*>(f->body_matrix), kTranslationRow, &middle);
}

}  // namespace

extern "C" void ChrMotionStep(FighterObject* f) {
  if (f == nullptr || (f->state_flags & kFighterRemoved) != 0 || ChrInPlay(f) == 0) return;
  f->battle_record = 0;
  const float ground[3] = {f->position[0], 0.0f, f->position[2]};
  f->ground_x = ground[0], f->floor_value = ground[1], f->ground_z = ground[2];
  maybe_fall(f);
  give_gravity(f);
  // Tested after maybe_fall, so a fall begun in this step already keeps the last point where the
  // fighter stood.
  if (!stays_put(f) && !airborne(f)) f->last_ground_x = ground[0], f->ground_height = ground[1], f->last_ground_z = ground[2];
  f->time_step = BtlMotionRate(f);
  auto* model = reinterpret_cast<ModelInstance*>(f->model);
  if (model != nullptr) MdlUpdatePose(model);
  f->up_vector[0] = 0.0f, f->up_vector[1] = 1.0f, f->up_vector[2] = 0.0f;
  // Both this and the feet midpoint read the model, so they must follow the pose update or they
  // would use the previous pose.
  ChrSyncPositionFromModel(f);
  if (model != nullptr) body_between_feet(f, model);
}
