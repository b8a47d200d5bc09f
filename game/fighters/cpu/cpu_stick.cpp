/*
 * Steers a computer fighter by writing stick values into the pad of its CPU state, and turns it
 * toward opponents. The steering calls reduce positions or an angle to whole degrees and go
 * through CpuStick, which gives 0 when the fighter has no state. The helper behind it writes the
 * stick, then refreshes the pad's direction flags and edges. Facing and opponent picking leave the
 * pad alone and write the fighter's own fields.
 */
#include "core/base/math_tables.h"
#include "core/platform/pad_input.h"
#include "fighters/chr_slots.h"
#include "fighters/cpu/cpu_pad.h"
#include "fighters/cpu/cpu_state.h"
#include "render3d/model/mdl_pose.h"

namespace {

constexpr float kPi = 3.14159265f, kRadiansToAngle = 10430.378f;
constexpr uint32_t kStickEnabled = 0x80000000u;

int32_t stick(CpuAiState* s, int32_t degrees, int32_t magnitude) {
  PadRecord& pad = s->pad;
  // -1 is reserved for a centred stick and is not treated as an angle; the magnitude is ignored
  // then.
  if (degrees == -1) {
    pad.stick_x = pad.stick_y = 0;
  } else {
    const int32_t angle = static_cast<int32_t>(kRadiansToAngle * (kPi * static_cast<float>(degrees) / 180.0f));
    // A full turn is 65536 angle units but 16384 table entries, hence the rounded division by 4.
    // For 90 degrees the angle is about 16384 and the index 4096.
    const int32_t index = (angle + 2) >> 2;
    const float m = static_cast<float>(magnitude);
    // Adding 4096 entries, a quarter turn, reads the cosine from the sine table. The mask wraps
    // negative angles and those past a full turn, so callers need not normalise them.
    pad.stick_x = static_cast<int16_t>(static_cast<int32_t>(m * MathSineEntry((index + 4096) & 0x3FFF)));
    pad.stick_y = static_cast<int16_t>(static_cast<int32_t>(m * MathSineEntry(index & 0x3FFF)));
  }
  PadDirFlags(&pad, pad.buttons);
  PadCalcEdges(&pad, pad.previous_buttons, pad.buttons);
  return 1;
}

}  // namespace

extern "C" {

// Measured on the ground plane from +x toward +z and cut toward zero to whole degrees: a target
// straight along +z gives about 90. Swapping the two points turns the result by half a turn, which
// is how the away and from variants work.
int32_t CpuDegreesBetween(const float* a, const float* b) {
  return static_cast<int32_t>(180.0f * MathAtan2(b[2] - a[2], b[0] - a[0]) / kPi);
}

int32_t CpuStick(FighterObject* fighter, int32_t degrees, int32_t magnitude) {
  CpuAiState* s = CpuStateOf(fighter);
  return s != nullptr ? stick(s, degrees, magnitude) : 0;
}

int32_t CpuStickNeutral(FighterObject* fighter) { return CpuStick(fighter, -1, 128); }

int32_t CpuStickToward(FighterObject* fighter, const FighterObject* other, int32_t magnitude) {
  if (fighter == nullptr || other == nullptr) return 0;
  return CpuStick(fighter, CpuDegreesBetween(fighter->position, other->position), magnitude);
}

int32_t CpuStickAway(FighterObject* fighter, const FighterObject* other, int32_t magnitude) {
  if (fighter == nullptr || other == nullptr) return 0;
  return CpuStick(fighter, CpuDegreesBetween(other->position, fighter->position), magnitude);
}

int32_t CpuStickToPoint(FighterObject* fighter, const SdkVec3* point, int32_t magnitude) {
  if (fighter == nullptr || point == nullptr) return 0;
  return CpuStick(fighter, CpuDegreesBetween(fighter->position, &point->x), magnitude);
}

int32_t CpuStickFromPoint(FighterObject* fighter, const SdkVec3* point, int32_t magnitude) {
  if (fighter == nullptr || point == nullptr) return 0;
  return CpuStick(fighter, CpuDegreesBetween(&point->x, fighter->position), magnitude);
}

// Returns 1 whenever the enable bit is set, even if the steering call itself did nothing.
int32_t CpuStickTowardIfEnabled(FighterObject* fighter, const FighterObject* other, int32_t magnitude) {
  const CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr || (s->pad.buttons & kStickEnabled) == 0) return 0;
  CpuStickToward(fighter, other, magnitude);
  return 1;
}

int32_t CpuStickFacing(FighterObject* fighter, int32_t magnitude) {
  const CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr || (s->pad.buttons & kStickEnabled) == 0) return 0;
  CpuStick(fighter, 192 - (fighter->facing >> 8), magnitude);
  return 1;
}

// The offset is in degrees; a sum such as 170 + 30 = 200 is wrapped later by the table mask.
int32_t CpuStickTowardOffset(FighterObject* fighter, const FighterObject* other, int32_t offset, int32_t magnitude) {
  if (fighter == nullptr || other == nullptr) return 0;
  return CpuStick(fighter, CpuDegreesBetween(fighter->position, other->position) + offset, magnitude);
}

int32_t CpuFaceTarget(FighterObject* fighter, FighterObject* other) {
  if (CpuStateOf(fighter) == nullptr || other == nullptr) return 0;
  // Here x comes first, so the yaw is measured from the z axis, unlike the stick's degrees.
  const int32_t yaw = MathAtan2Angle16(other->position[0] - fighter->position[0],
                                       other->position[2] - fighter->position[2]);
  if (fighter->model != 0) MdlSetYaw(reinterpret_cast<ModelInstance*>(fighter->model), yaw);
  fighter->facing = yaw;
  fighter->target = reinterpret_cast<uint32_t>(other);
  return 1;
}

// Takes the first fighter of another team in slot order, regardless of distance; with none found,
// both target fields keep their old values.
void CpuPickOpponent(FighterObject* fighter) {
  CpuAiState* s = CpuStateOf(fighter);
  if (s == nullptr) return;
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    FighterObject* other = ChrGetBySlot(slot);
    if (other == nullptr || other->team == fighter->team) continue;
    fighter->target = reinterpret_cast<uint32_t>(other);
    s->target = other;
    return;
  }
}

}  // extern "C"
