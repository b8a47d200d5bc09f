// The extra-joint rule kinds, in single precision and in the order the rules are written.
#include "secondary_motion/chain_param_rules.h"

#include "core/base/debug_console.h"

namespace {

// Upper-leg joint numbers in the pose scratch; the skirts read both, and the leg pair tells its
// sides apart by them.
enum : int32_t { kLeftLeg = 16, kRightLeg = 19 };

float absf(float v) { return v < 0.0f ? -v : v; }
float maxf(float a, float b) { return a > b ? a : b; }
float minf(float a, float b) { return a < b ? a : b; }
float at_least(float v, float low) { return v < low ? low : v; }

// The target's record when it was read, else null (its block is skipped).
JointPose* target(JointPose* s, int32_t joint) { return joint >= 0 && s[joint].state != 0 ? &s[joint] : nullptr; }
void driven(JointPose* t) { t->state += 1; }

void divide(JointPose* t, const JointPose& src, const float* div) {
  t->angles.x = src.angles.x / div[0];
  t->angles.y = src.angles.y / div[1];
  t->angles.z = src.angles.z / div[2];
}

// tx falls as the arm turns, by the larger of |ry| and |rz|. With c[0] 0 and c[1] 100, ry -30 and
// rz 20 give m 30 and tx -0.3. Without hasTy the ty that was read stays.
void arm(const ChainRuleBlock& b, JointPose* t, const JointPose& src) {
  const float m = absf(src.angles.z) > absf(src.angles.y) ? absf(src.angles.z) : absf(src.angles.y);
  t->position.x = b.c[0] + m / -b.c[1];
  if (b.hasTy) t->position.y = src.angles.z / b.c[2];
  divide(t, src, b.div);
}

// Past the limit tx jumps to c[3] rather than stopping at c[2]: with c[2] 0.5 and c[3] 0.2, an x
// of 1.0 becomes 0.2.
float leg_tx(const ChainRuleBlock& b, float x) { return x > b.c[2] ? b.c[3] : x; }

void leg(const ChainRuleBlock& b, JointPose* t, const JointPose& src) {
  // With c[0] 60 and c[1] 0.5, ry -30 and rz 60 add up to 90, which gives 1.5 - 0.5 = 1.0 before
  // the limit.
  t->position.x = leg_tx(b, (absf(src.angles.y) + absf(src.angles.z)) / b.c[0] - b.c[1]);
  divide(t, src, b.div);
}

void leg_signed(const ChainRuleBlock& b, JointPose* t, const JointPose& src) {
  // Signs count here, unlike in leg(): ry 30 and rz -30 cancel and leave x at -c[1].
  const float s = (src.angles.y + src.angles.z) / b.c[0];
  const float x = s > -b.c[1] ? s - b.c[1] : -b.c[1];
  t->position.x = leg_tx(b, x);
  divide(t, src, b.div);
}

void leg_own_move(const ChainRuleBlock& b, JointPose* t, const JointPose& src) {
  // Tests the target's own tx as it was read, so it must not be overwritten earlier in the block.
  // The angles are left alone.
  t->position.x = t->position.x > 0.0f ? 0.0f : (absf(src.angles.y) + absf(src.angles.z)) / b.c[0] - b.c[1];
}

void leg_own_angles(const ChainRuleBlock& b, JointPose* t, const JointPose& src) {
  // These are the target's own angles, needed for the translation before the source's halves
  // replace them. With c = {10, 1, 2}, ry 20 and rz 10 give tx 2, ty 1 and tz 4.
  const float ry = t->angles.y, rz = t->angles.z;
  t->position.x = (ry + rz) / b.c[0] - b.c[1];
  t->position.y = rz / b.c[0];
  t->position.z = ry / b.c[0] + b.c[2];
  t->angles.x = src.angles.x / 2.0f;
  t->angles.y = src.angles.y / 2.0f;
  t->angles.z = src.angles.z / 2.0f;
}

void waist_swing(JointPose* t, const JointPose& src) {
  const float rz = src.angles.z;
  // Dividing before multiplying is part of the result: in single precision 5 * (rz / 10) can
  // differ in the last bit from rz / 2. An rz of 20 gives ry 10; a negative rz gives 0 for both
  // angles.
  t->angles.y = rz >= 0.0f ? 5.0f * (rz / 10.0f) : 0.0f;
  t->angles.z = rz > 0.0f ? rz : 0.0f;
}

void breast_tilt(JointPose* t, const JointPose& src) {
  const float rz = src.angles.z;
  // Swings about 90 degrees, more gently forward than back: rz 20 gives 96, rz -20 gives 80. The
  // other two angles stay as read.
  t->angles.y = rz > 0.0f ? 90.0f + 3.0f * (rz / 10.0f) : 90.0f + rz / 2.0f;
}

void leg_scaled(JointPose* t, const JointPose& src) {
  t->angles.x = src.angles.x / -6.0f;
  t->angles.y = src.angles.y / 1.5f;
  t->angles.z = src.angles.z / 8.0f;
}

void leg_back_swing(JointPose* t, const JointPose& src) {
  const float rz = src.angles.z;
  // Only a backward leg moves the joint, and with the sign turned: rz -20 gives 10, rz 15 gives 0.
  t->angles.z = rz < 0.0f ? -(5.0f * (rz / 10.0f)) : 0.0f;
}

// E5's joint from one leg: the left leg's joint turns out to +3, the right's to -3.
void leg_pair_joint(JointPose* t, const JointPose& src, bool left) {
  t->angles.x = 0.0f;
  // A source angle of exactly 0 leaves the target's read rz, and likewise ry below, instead of
  // writing 0.
  if (src.angles.z != 0.0f) t->angles.z = src.angles.z;
  const float ry = src.angles.y;
  if (left) {
    // Outward turns pass almost whole, inward ones hardly: on the left ry 13 gives 13 and ry -20
    // gives 1. The right side mirrors this, so ry -13 gives -13.
    if (ry > 0.0f) t->angles.y = 3.0f + ry / 1.3f;
    else if (ry < 0.0f) t->angles.y = 3.0f + 0.1f * ry;
  } else {
    if (ry < 0.0f) t->angles.y = ry / 1.3f - 3.0f;
    else if (ry > 0.0f) t->angles.y = 0.1f * ry - 3.0f;
  }
}

// The two upper legs as a skirt reads them.
struct Legs {
  // References into the scratch, not copies: a is the left leg and b the right, as skirt() fills
  // them.
  const SdkVec3& a;
  const SdkVec3& b;
  // Half the signed difference of the two ry, so it turns negative when the right leg's ry is
  // larger. An ry of 30 and -10 gives h 20 and mean 10.
  float h() const { return 0.5f * (a.y - b.y); }
  float mean() const { return 0.5f * (a.y + b.y); }
  float hi() const { return maxf(a.z, b.z); }
  float lo() const { return minf(a.z, b.z); }
  bool raised() const { return a.z > 0.0f || b.z > 0.0f; }
  // The leg with the smaller rz; on equal rz the left one.
  const SdkVec3& lower() const { return b.z < a.z ? b : a; }
};

// The skirt lift; `plain` compares the left rz with the right's own (S8) instead of its size.
float lift(const Legs& l, bool plain) {
  // With left rz 10 and right rz -20, the plain test picks the left leg, while the other compares
  // 10 with 20 and picks the right.
  const bool left_higher = plain ? l.a.z > l.b.z : l.a.z > absf(l.b.z);
  float x;
  // Uses rz when either leg is turned more in rz than in ry, else ry. Left ry 10, rz 40 with right
  // ry 0, rz 20 gives x 0.2 and tx 0.1474.
  if (l.a.z > l.a.y || l.b.z > absf(l.b.y)) {
    x = 0.005f * (left_higher ? l.a.z : l.b.z);
  } else {
    // The right leg's ry is negated so that a turn to its own side also lifts: ry -30 gives x
    // 0.15.
    x = left_higher ? 0.005f * l.a.y : -0.005f * l.b.y;
  }
  const float tx = x - 0.0526f;
  // The floor equals the result for x = 0, so a negative x never pulls the skirt below its rest
  // height.
  return tx > -0.0526f ? tx : -0.0526f;
}

// Sets rx and, if asked, tx; ry and rz are left to the caller. Without the lift the read tx stays.
void skirt_start(JointPose* t, const Legs& l, bool with_lift, bool plain = false) {
  t->angles.x = 0.0f;
  if (with_lift) t->position.x = lift(l, plain);
}

void skirt1(JointPose* t, const Legs& l) {
  skirt_start(t, l, true);
  t->angles.y = l.mean();
  // Both legs high: the lower one leads. With rz 50 and 60 and h 5 this gives 40 - 5 = 35. Other
  // raised poses follow the higher leg but never go under 10.
  if (l.a.z > 40.0f && l.b.z > 50.0f) t->angles.z = 0.8f * l.lo() - l.h();
  else if (l.raised()) t->angles.z = at_least(l.hi() - l.h(), 10.0f);
  else t->angles.z = 8.0f + l.hi();
}

void skirt2(JointPose* t, const Legs& l) {
  skirt_start(t, l, true);
  t->angles.y = l.mean();
  if (!l.raised()) {
    DbgPrintf("C\n");
    // The mean rx of the legs takes off a hundredth of itself: with hi -5 and rx 20 and 40, rz is
    // 8 - 5 - 0.3 = 2.7.
    t->angles.z = 8.0f + l.hi() - 0.01f * (0.5f * (l.a.x + l.b.x));
    return;
  }
  DbgPrintf("B\n");
  const float d = absf(l.a.z - l.b.z);
  // Must be tested before the cap at 60, which would otherwise catch most of these wide poses.
  // Left ry 40, rz 90 with right ry 0, rz 5 gives 8 + 5 - 20 = -7, raised to 10, and ry comes from
  // the lower leg.
  if (d > 80.0f && l.a.y > 30.0f) {
    t->angles.z = at_least(8.0f + l.lower().z - l.h(), 10.0f);
    t->angles.y = l.lower().y;
  } else if (l.a.z > 60.0f || l.b.z > 60.0f) {
    t->angles.z = 60.0f;
    DbgPrintf("A\n");
  } else if (d > 75.0f) {
    // Reached only when neither rz is above 60: rz 50 and -30 are 80 apart and give 16 - 30 = -14.
    t->angles.z = 16.0f + l.lower().z;
    t->angles.y = l.lower().y;
    DbgPrintf("B-A\n");
  } else {
    t->angles.z = l.hi();
    DbgPrintf("B-B\n");
  }
}

void skirt3(JointPose* t, const Legs& l) {
  skirt_start(t, l, true);
  t->angles.y = l.mean();
  if (!l.raised()) {
    // With both legs back the lower one decides, not the higher as in S1: rz -5 and -20 give -8.
    t->angles.z = 12.0f + l.lo();
  } else if (absf(l.a.z - l.b.z) > 60.0f && ((l.b.x < 0.0f && l.a.y < 0.0f) || (l.b.y < 0.0f && l.a.y > 20.0f))) {
    t->angles.z = at_least(8.0f + l.lower().z - l.h(), 10.0f);
    t->angles.y = l.lower().y;
  } else {
    t->angles.z = 4.0f + l.hi();
  }
}

// S4 and S5's joint 126.
void skirt_back(JointPose* t, const Legs& l) {
  skirt_start(t, l, false);
  t->angles.y = l.mean();
  // Holds at -5 while both legs are in front of that, then follows the rearmost leg faster than it
  // moves: lo -10 gives -18.
  t->angles.z = l.a.z > -5.0f && l.b.z > -5.0f ? -5.0f : 1.6f * l.lo() - 2.0f;
}

// The first matching pose wins, and the special poses fix ry or rz outright. The order matters,
// since a wide ry spread can also meet the third test.
void skirt4_front(JointPose* t, const Legs& l) {
  skirt_start(t, l, true);
  const float e = absf(l.a.y - l.b.y);
  if (e > 80.0f) {
    t->angles.z = 8.0f + l.lo();
    t->angles.y = 10.0f;
  } else if (e < 45.0f && l.a.z > 35.0f && l.b.z < -30.0f) {
    t->angles.z = 0.2f * (l.a.z + l.b.z);
    t->angles.y = -35.0f;
  } else if (l.a.y > 40.0f && l.b.x < -50.0f && l.b.z > 45.0f) {
    t->angles.y = 20.0f;
    t->angles.z = 0.0f;
  } else {
    t->angles.y = l.mean();
    t->angles.z = 8.0f + l.hi();
  }
}

void skirt5_front(JointPose* t, const Legs& l) {
  skirt_start(t, l, true);
  t->angles.y = l.mean();
  t->angles.z = 0.9f * l.hi();
}

void skirt6_front(JointPose* t, const Legs& l) {
  skirt_start(t, l, false);
  t->angles.y = l.mean();
  t->angles.z = l.raised() ? 0.7f * l.hi() : l.hi();
}

void skirt6_back(JointPose* t, const Legs& l) {
  skirt_start(t, l, false);
  t->angles.y = l.mean();
  // The back joint moves against a raised leg: hi 30 gives 3 - 10 = -7. With both legs back it
  // follows the rear one, so lo -12 gives -10.
  t->angles.z = l.raised() ? 3.0f + l.hi() / -3.0f : l.lo() / 1.2f;
}

void skirt7(JointPose* t, const Legs& l) {
  skirt_start(t, l, true);
  t->angles.y = l.mean();
  const float r = l.raised() ? 0.9f * l.hi() : 2.0f + l.hi();
  // The difference keeps its sign, so the sides are not treated alike: with r 45, a difference of
  // 50 gives 25 and one of -50 gives 65.
  t->angles.z = absf(l.a.y - l.b.y) > 35.0f ? r - 0.4f * (l.a.y - l.b.y) : r;
}

void skirt8(JointPose* t, const Legs& l) {
  skirt_start(t, l, true, true);
  // The leg with the larger rz sets the weight: ry 20 and 10 give 21 with the left leg higher,
  // else 9. Equal rz takes the 0.3 side.
  t->angles.y = l.a.z > l.b.z ? 0.7f * (l.a.y + l.b.y) : 0.3f * (l.a.y + l.b.y);
  if (absf(l.a.z - l.b.z) > 120.0f) {
    t->angles.z = 8.0f + l.lo();
    t->angles.y = l.lower().y;
  } else if (l.raised()) {
    // Spreading the legs lowers the skirt's turn, but not below 0: hi 100 with ry 40 apart gives
    // 90 - 30 = 60.
    t->angles.z = at_least(0.9f * l.hi() - 0.75f * absf(l.a.y - l.b.y), 0.0f);
  } else {
    t->angles.z = 8.0f + l.hi();
  }
}

void skirt9_front(JointPose* t, const Legs& l) {
  skirt_start(t, l, false);
  t->angles.y = 0.3f * (l.a.y + l.b.y);
  if (absf(l.a.z - l.b.z) > 90.0f) {
    t->angles.z = 8.0f + l.lo();
    t->angles.y = l.lower().y;
  } else if (l.raised()) {
    // hi 50 with ry 20 apart gives 60 + 4 - 14 = 50.
    t->angles.z = at_least(1.2f * l.hi() + 4.0f - 0.7f * absf(l.a.y - l.b.y), 0.0f);
  } else {
    t->angles.z = 8.0f + l.hi();
  }
}

void skirt9_back(JointPose* t, const Legs& l) {
  skirt_start(t, l, false);
  t->angles.y = l.mean();
  if (l.a.z > 90.0f && l.a.x < 0.0f) {
    const SdkVec3& lower = l.b.z <= l.a.z ? l.b : l.a;  // the right leg on equal rz
    t->angles.z = lower.z - 6.0f;
    t->angles.y = lower.y;
  } else {
    const float rz = 1.6f * l.lo() - 6.0f;
    // Capped at -10, so this joint stays behind: lo 10 would give 10 and becomes -10, while lo -10
    // gives -22.
    t->angles.z = rz > -10.0f ? -10.0f : rz;
  }
}

void skirt10(JointPose* t, const Legs& l) {
  skirt_start(t, l, true);
  t->angles.y = l.mean();
  if (!l.raised()) {
    t->angles.z = 2.0f + l.hi();
  } else if (absf(l.a.z - l.b.z) > 95.0f) {
    t->angles.z = at_least(18.0f + l.lo(), 0.0f);
  } else {
    t->angles.z = 0.9f * l.hi();
    // The floor of 27 holds only past 45 degrees of spread: hi 60 with ry 50 apart gives 54 - 30 =
    // 24, raised to 27.
    if (absf(l.a.y - l.b.y) > 45.0f) t->angles.z = at_least(0.9f * l.hi() - 0.6f * absf(l.a.y - l.b.y), 27.0f);
  }
}

typedef void (*SkirtJoint)(JointPose* t, const Legs& l);

// Per skirt kind: the block's first and second joint.
const SkirtJoint kSkirts[10][2] = {
    {skirt1, nullptr},           {skirt2, nullptr},     {skirt3, nullptr},
    {skirt4_front, skirt_back},  {skirt5_front, skirt_back}, {skirt6_front, skirt6_back},
    {skirt7, nullptr},           {skirt8, nullptr},     {skirt9_front, skirt9_back},
    {skirt10, nullptr},
};

void skirt(const ChainRuleBlock& b, JointPose* s) {
  const Legs legs{s[kLeftLeg].angles, s[kRightLeg].angles};
  // The row is the kind less kRuleSkirt1, so the table must keep the enum's order: kRuleSkirt4
  // reads row 3.
  const SkirtJoint* joints = kSkirts[b.kind - kRuleSkirt1];
  if (JointPose* t = target(s, b.targets[0])) {
    joints[0](t, legs);
    driven(t);
  }
  if (joints[1] != nullptr) {
    if (JointPose* t = target(s, b.targets[1])) {
      joints[1](t, legs);
      driven(t);
    }
  }
  // S3 also hands joint 123 back as animated but for its rx.
  if (b.kind == kRuleSkirt3) {
    // The S3 row has no second function, so this target isn't driven twice; its ry and rz stay as
    // read.
    if (JointPose* t = target(s, b.targets[1])) {
      t->angles.x = 0.0f;
      driven(t);
    }
  }
}

// Relies on the enum's order: kinds from kRuleSkirt1 up are skirts. The leg pair handles its two
// targets separately, and the remaining kinds use only the first target and source.
void block(const ChainRuleBlock& b, JointPose* s) {
  if (b.kind >= kRuleSkirt1) {
    skirt(b, s);
    return;
  }
  if (b.kind == kRuleLegPair) {
    for (int32_t k = 0; k < 2; ++k) {
      if (JointPose* t = target(s, b.targets[k])) {
        // The side comes from the source joint's number, not from its place in the block.
        leg_pair_joint(t, s[b.sources[k]], b.sources[k] == kLeftLeg);
        driven(t);
      }
    }
    return;
  }
  JointPose* t = target(s, b.targets[0]);
  if (t == nullptr) return;
  const JointPose& src = s[b.sources[0]];
  switch (b.kind) {
    case kRuleArm: arm(b, t, src); break;
    case kRuleLeg: leg(b, t, src); break;
    case kRuleLegSigned: leg_signed(b, t, src); break;
    case kRuleLegOwnMove: leg_own_move(b, t, src); break;
    case kRuleLegOwnAngles: leg_own_angles(b, t, src); break;
    case kRuleWaistSwing: waist_swing(t, src); break;
    case kRuleBreastTilt: breast_tilt(t, src); break;
    case kRuleLegScaled: leg_scaled(t, src); break;
    case kRuleLegBackSwing: leg_back_swing(t, src); break;
    // Returns before driven(), so a kind without a case leaves the target's count untouched.
    default: return;
  }
  driven(t);
}

}  // namespace

void ChainRuleRun(const ChainRule* rule, JointPose* scratch) {
  // Blocks share one scratch and run in order, so a later block sees the angles an earlier one
  // wrote; reordering them can change the pose.
  for (int32_t i = 0; i < rule->count; ++i) block(rule->blocks[i], scratch);
}
