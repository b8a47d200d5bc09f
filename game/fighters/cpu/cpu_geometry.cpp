/*
 * Answers questions about angles, sides, heights and points between a computer fighter and its
 * opponent or another fighter. Angles are 16-bit, with 65536 units to a full turn, and are
 * converted where a caller passes degrees. In the opponent tests, the flag argument swaps which of
 * the two is measured. The functions that take a script thread also leave their result in its
 * registers, so a script can read it after the call.
 */
#include "fighters/cpu/cpu_geometry.h"

#include "battle/chr_stage_below_at.h"
#include "core/base/math_tables.h"
#include "fighters/col_geometry.h"
#include "fighters/cpu/cpu_registers.h"
#include "fighters/cpu/cpu_state.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/mdl_pose.h"
#include "sdk/math.h"

namespace {

using colgeo::dot;
using colgeo::length;
using colgeo::sub;
using colgeo::unit;

constexpr float kDegreesToAngle = 182.04444f, kRadiansToDegrees = 57.29578f;

FighterObject* opponent_of(const FighterObject* f) { return reinterpret_cast<FighterObject*>(f->target); }

ModelInstance* model_of(const FighterObject* f) { return reinterpret_cast<ModelInstance*>(f->model); }

SdkVec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

// The z axis of node 0 of the fighter's model; false without one.
bool forward(const FighterObject* f, SdkVec3* out) {
  if (f->model == 0) return false;
  const float* m = MdlNodeMatrix(model_of(f), 0);
  if (m == nullptr) return false;
  *out = {m[8], m[9], m[10]};
  return true;
}

float dot_answer(FighterObject* fighter, const FighterObject* other, SeqThread* thread, bool toward) {
  if (fighter == nullptr || other == nullptr) {
    if (thread != nullptr) thread->r[kSeqCondition] = 0;
    return 0.0f;
  }
  SdkVec3 a{}, b{};
  // forward leaves its vector at zero when the fighter has no model, so the dot is then 0 although
  // the condition register still gets 1.
  forward(fighter, &a);
  if (toward) {
    b = unit(sub(vec(other->position), vec(fighter->position)));
  } else {
    forward(other, &b);
  }
  const float d = dot(a, b);
  CpuStoreRegisters(thread, CpuFloatWord(d), 1);
  return d;
}

}  // namespace

extern "C" {

int32_t CpuRelativeYaw(FighterObject* fighter, int32_t flag) {
  FighterObject* o = fighter != nullptr ? opponent_of(fighter) : nullptr;
  if (o == nullptr) return 0;
  FighterObject* b = flag != 0 ? fighter : o;
  const FighterObject* a = flag != 0 ? o : fighter;
  if (b->model == 0) return 0;
  SdkVec3 root;
  MdlGetRootPos(model_of(b), &root);
  const int32_t toward = MathAtan2Angle16(root.x - a->position[0], -(root.z - a->position[2]));
  // The cast wraps the difference into -32768 to 32767, so that a difference of 40000 becomes
  // -25536, the shorter way round.
  return static_cast<int16_t>(toward - MdlGetYaw(model_of(b)));
}

int32_t CpuRelativeYawCompare(FighterObject* fighter, int32_t degrees, int32_t flag) {
  if (fighter == nullptr || opponent_of(fighter) == nullptr) return 0;
  int32_t c = CpuRelativeYaw(fighter, flag);
  c = c < 0 ? -c : c;
  // The conversion cuts off the fraction: 90 degrees become 16383, so a yaw of exactly 16384
  // compares as greater and gives 1.
  const int32_t t = static_cast<int32_t>(kDegreesToAngle * static_cast<float>(degrees));
  return c < t ? -1 : t < c ? 1 : 0;
}

int32_t CpuSideSign(FighterObject* fighter, int32_t flag) {
  FighterObject* o = fighter != nullptr ? opponent_of(fighter) : nullptr;
  if (o == nullptr) return 0;
  // Whole degrees, cut toward zero: a yaw of 182 gives 0 and counts as straight ahead, while 183
  // gives 1 degree and has a side.
  const int32_t x = CpuRelativeYaw(fighter, flag) * 360 / 65536;
  if (x == 0 || x == 180 || x == -180) return 0;
  const FighterObject* q = flag != 0 ? o : fighter;
  // Either mark alone mirrors the side; both together cancel out.
  const bool m = ((q->status[kFighterStatus540] & 0x10000) != 0) != ((q->state_flags & 0x200000) != 0);
  if (x < 0) return m ? 1 : -1;
  return m ? -1 : 1;
}

int32_t CpuRootSide(FighterObject* fighter, int32_t flag) {
  FighterObject* o = fighter != nullptr ? opponent_of(fighter) : nullptr;
  if (o == nullptr) return 0;
  const FighterObject* x = flag != 0 ? o : fighter;
  if (x->model == 0) return 0;
  SdkVec3 root;
  MdlGetRootPos(model_of(x), &root);
  // The angle is that of the root as seen from the world origin, not from the other fighter. The
  // result is only ever -1 or 0, and state flag 0x200000 swaps which half gives which.
  const int32_t w = MathAtan2Angle16(root.x, -root.z);
  if ((x->state_flags & 0x200000) == 0) return w < 0 ? -1 : 0;
  return w < 0 ? 0 : -1;
}

// P is the opponent when flag is set, else the fighter, and Q is the other one. The direction
// keeps its height part while the facing is flat, so P straight ahead but as far above as away
// measures 45 degrees.
int32_t CpuAngleWithin(FighterObject* fighter, int32_t a, int32_t b, int32_t flag) {
  FighterObject* o = fighter != nullptr ? opponent_of(fighter) : nullptr;
  if (o == nullptr) return 0;
  const FighterObject* p = flag != 0 ? o : fighter;
  const FighterObject* q = flag != 0 ? fighter : o;
  const SdkVec3 apart = sub(vec(p->position), vec(q->position));
  int32_t degrees = 0;
  if (length(apart) > 0.0f) {
    const int32_t t = q->facing + static_cast<int32_t>(kDegreesToAngle * static_cast<float>(a));
    const SdkVec3 direction{MathSin16(t), 0.0f, MathCos16(t)};
    float c = dot(unit(apart), unit(direction));
    // Rounding can put the dot of two unit vectors just past +-1.
    c = c > 1.0f ? 1.0f : c < -1.0f ? -1.0f : c;
    // The angle is cut to whole degrees before a strict comparison: with b = 30, 29.9 passes and
    // 30 fails. With b at 0 or below nothing passes, not even two fighters at one point.
    degrees = static_cast<int32_t>(kRadiansToDegrees * acosf(c));
  }
  return degrees < b ? 1 : 0;
}

float CpuDotFacing(FighterObject* fighter, const FighterObject* other, SeqThread* thread) {
  return dot_answer(fighter, other, thread, false);
}

float CpuDotToward(FighterObject* fighter, const FighterObject* other, SeqThread* thread) {
  return dot_answer(fighter, other, thread, true);
}

int32_t CpuPointToward(const FighterObject* a, const FighterObject* b, float distance, SdkVec3* out) {
  if (a == nullptr || b == nullptr || out == nullptr) return 0;
  const SdkVec3 apart = sub(vec(b->position), vec(a->position));
  *out = vec(a->position);
  // Two fighters at one point have no direction to normalise, so the point stays at a. The
  // distance isn't limited to the gap and can overshoot b.
  if (length(apart) > 0.0f) *out = colgeo::add(*out, colgeo::scale(unit(apart), distance));
  return 1;
}

float CpuHeightDiff(FighterObject* fighter) {
  const FighterObject* o = fighter != nullptr ? opponent_of(fighter) : nullptr;
  return o != nullptr ? fighter->position[1] - o->position[1] : 0.0f;
}

// The sign is opposite to that of a: with b = 2, -3 gives 1, 3 gives -1 and 1 gives 0. An a of 0
// gives 0 whatever b is.
int32_t CpuCompareRange(float a, float b) {
  if (a < 0.0f && a < -b) return 1;
  if (a > 0.0f && a > b) return -1;
  return 0;
}

int32_t CpuHeightDiffCompare(FighterObject* fighter, float x, SeqThread* thread) {
  if (fighter == nullptr || opponent_of(fighter) == nullptr) {
    CpuStoreRegisters(thread, 0, 0);
    return 0;
  }
  const float d = CpuHeightDiff(fighter);
  const int32_t answer = CpuCompareRange(d, x);
  CpuStoreRegisters(thread, CpuFloatWord(d), static_cast<uint32_t>(answer));
  return answer;
}

int32_t CpuStageAhead(FighterObject* fighter, float distance, int32_t angle) {
  if (fighter == nullptr) return 0;
  const int32_t t = fighter->facing + static_cast<int32_t>(kDegreesToAngle * static_cast<float>(angle));
  // The probe keeps the fighter's own height; only x and z move.
  const SdkVec3 point{fighter->position[0] + distance * MathSin16(t), fighter->position[1],
                      fighter->position[2] + distance * MathCos16(t)};
  return ChrStageBelowAt(fighter, &point, 0, 0) != 0 ? 1 : 0;
}

}  // extern "C"
