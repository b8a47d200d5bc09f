/*
 * Turns fighters in angles of 65536 units to the circle and averages the positions of those in
 * play. The update picks one of two turn sources by a status flag, the stick or the aim target;
 * each returns a signed step that is already clamped, and the update alone adds it to the facing.
 * Angle differences are wrapped to the signed 16-bit range before they are compared, so a turn
 * takes the shorter way. The facing lock stops both the update and the direction flags, but
 * ChrFaceToward tests a different bit.
 */
#include "fighters/chr_facing.h"

#include "battle/battle_state.h"
#include "battle/chr_aim_target.h"
#include "core/base/math_tables.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "render3d/model/mdl_pose.h"
#include "render3d/view/battle_camera.h"
#include "shared/fighter_object.h"

namespace {

constexpr int32_t kHalfTurn = 32768, kFreeWalkStep = 2184, kTrackStep = 1092;
constexpr int32_t kTrackAhead = 28946, kTrackBehind = 29126;
constexpr float kUnitsPerDegree = 182.04445f;
constexpr uint32_t kFaceTowardRefused = 0x20000000;  // +556

// The offset counts bytes from the start of the fighter, and the status words begin at +532: 540
// gives index 2, 556 index 6.
uint32_t s(const FighterObject* f, int32_t offset) { return f->status[(offset - 532) / 4]; }
uint32_t& w(FighterObject* f, int32_t offset) { return f->status[(offset - 532) / 4]; }

int32_t wrap16(int32_t angle) { return static_cast<int16_t>(static_cast<uint16_t>(angle)); }
int32_t magnitude(int32_t v) { return v < 0 ? -v : v; }
int32_t clamp(int32_t v, int32_t limit) { return v < -limit ? -limit : v > limit ? limit : v; }

int32_t direction(const FighterObject* from, const FighterObject* to) {
  return MathAtan2Angle16(to->position[0] - from->position[0], to->position[2] - from->position[2]);
}

void set_facing(FighterObject* f, int32_t angle) {
  // The sum is stored unwrapped: 32000 plus a step of 1092 stays 33092, so whoever compares
  // facings has to wrap the difference.
  f->facing = angle;
  if (f->model != 0) MdlSetYaw(reinterpret_cast<ModelInstance*>(f->model), angle);
}

bool any_hit_stop() { return BtlAnyHitStop() != 0; }

// Both requests are dropped, so an interrupted turn does not resume until one of the bits is set
// again.
void stop_turning(FighterObject* f) { w(f, 540) &= ~(kLimitedTurn | kTrackTarget); }

// The free-walk turn: toward the stick's direction as the camera sees it.
int32_t free_walk_turn(FighterObject* f) {
  const bool held = (s(f, 532) & (0x100000 | 0x2000 | 0x200000 | 0x400000)) != 0 ||
                    (s(f, 552) & (0x10000 | 0x40000)) != 0 || (s(f, 560) & 0x4000) != 0;
  if (held || any_hit_stop()) {
    stop_turning(f);
    return 0;
  }
  const BattleCamera* camera = BattleCameraCurrent();
  if (camera == nullptr || (f->input.held & 0xF) == 0) return 0;
  const SdkVec4& right = camera->view.view.rows[0];
  const int32_t c = MathAtan2Angle16(right.x, right.z);
  const int32_t stick = static_cast<int32_t>(kUnitsPerDegree * static_cast<float>(f->input.pad_values[8]));
  // At most 2184 units, about 12 degrees, a call: a difference of 16384 takes seven full steps and
  // a last one of 1096.
  return clamp(wrap16(c - stick - f->facing - kHalfTurn), kFreeWalkStep);
}

int32_t target_turn(FighterObject* f) {
  const FighterObject* target = ChrGetAimTarget(f);
  if ((s(f, 540) & (kLimitedTurn | kTrackTarget)) == 0 || target == nullptr) return 0;
  const bool attacking = (f->attack_set.state & (kHitSetOpen | kHitSetEnded)) != 0 && (s(f, 556) & 0x8000) == 0;
  // Status 0x1000 stops only tracking; a limited turn goes on through it.
  const bool no_turn = attacking || (s(f, 532) & 0x100000) != 0 || any_hit_stop() ||
                       (ChrStatusFlagsA(f, 0x1000) != 0 && (s(f, 540) & kLimitedTurn) == 0);
  if (no_turn) {
    stop_turning(f);
    return 0;
  }
  const int32_t d = wrap16(direction(f, target) - f->facing);
  const int32_t size = magnitude(d);
  // The difference for turning the back to the target: d = 30000 gives -2768, the short way round
  // to having it directly behind.
  const int32_t back = wrap16(d - kHalfTurn);
  if ((s(f, 540) & kLimitedTurn) != 0) {
    const int32_t limit = f->turn_limit, step = f->turn_step;
    // A negative limit turns the back once the target is at least that far off the facing; a limit
    // of 0 or more turns toward the target only while it is within the limit.
    if (limit < 0 && size >= -limit) return clamp(back, step);
    if (limit >= 0 && size <= limit) return clamp(d, step);
    return 0;
  }
  // From 28946 to 29126, about 159 to 160 degrees, neither case applies and the facing holds,
  // which separates turning toward the target from turning away.
  if (size < kTrackAhead) return clamp(d, kTrackStep);
  if (size > kTrackBehind) return clamp(back, kTrackStep);
  return 0;
}

}  // namespace

extern "C" {

void ChrUpdateFacing(FighterObject* fighter) {
  if (fighter == nullptr || (s(fighter, 556) & kFacingLocked) != 0) return;
  const int32_t turn = ChrStatusFlagsA(fighter, 0x200) != 0 ? free_walk_turn(fighter) : target_turn(fighter);
  // The count runs after the turn is worked out, so the last frame still turns; a count already at
  // 0 never ends the limited turn here.
  if (fighter->turn_frames != 0 && --fighter->turn_frames <= 0) {
    fighter->turn_frames = 0;
    w(fighter, 540) &= ~kLimitedTurn;
  }
  if (turn != 0) set_facing(fighter, fighter->facing + turn);
}

uint32_t ChrRelativeDirFlags(const FighterObject* fighter, const FighterObject* other) {
  if (fighter == nullptr || other == nullptr) return 0;
  const int32_t d = magnitude(wrap16(direction(fighter, other) - fighter->facing));
  uint32_t flags = 0;
  // The flags add up: 16384 is exactly 90 degrees, so the first test means strictly more, and d =
  // 20000 sets the 90 and 75 flags but not the 120 one.
  if (d >= 16385) flags |= kTargetBeyond90;
  if (d >= 21846) flags |= kTargetBeyond120;
  if (d >= 13654) flags |= kTargetBeyond75;
  return flags;
}

void ChrUpdateRelativeDir(FighterObject* fighter) {
  if (fighter == nullptr || (s(fighter, 556) & kFacingLocked) != 0) return;
  w(fighter, 540) &= ~(kTargetBeyond120 | kTargetBeyond90 | kTargetBeyond75);
  const FighterObject* target = ChrGetAimTarget(fighter);
  if (target != nullptr) w(fighter, 540) |= ChrRelativeDirFlags(fighter, target);
}

int32_t ChrFaceToward(FighterObject* fighter, const FighterObject* other, int32_t offset) {
  if (fighter == nullptr || other == nullptr || (s(fighter, 556) & kFaceTowardRefused) != 0) return 0;
  set_facing(fighter, direction(fighter, other) + offset);
  return 1;
}

void BtlUpdateFightersCentre(void) {
  SdkVec3 sum = {0.0f, 0.0f, 0.0f};
  int32_t count = 0;
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    const FighterObject* f = ChrGetBySlot(slot);
    if (f == nullptr || (f->state_flags & (kFighterRemoved | kFighterCompanion | kFighterOffField)) != 0) continue;
    if (ChrInPlay(f) == 0) continue;
    sum.x += f->position[0], sum.y += f->position[1], sum.z += f->position[2];
    ++count;
  }
  // The sum is still zero here, so the centre becomes the origin and nothing is divided by 0.
  if (count == 0) {
    GameFightersCentre = sum;
    return;
  }
  const float n = static_cast<float>(count);
  GameFightersCentre = {sum.x / n, sum.y / n, sum.z / n};
}

}  // extern "C"
