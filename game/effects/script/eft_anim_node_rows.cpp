// Opcode 18's node animators: a node vector moved in equal steps to a goal (kind 0), an
// element ramped linearly to a goal (kind 2) or accelerated (kind 4), a vector accelerated
// ramp (kind 5). Operands come first, then the row's words; a node without a node state gets
// no animator.
#include "effects/script/eft_anim_rows.h"

namespace {

float word_float(const uint32_t* w) { return EftFloat(w); }

// Kind 0 from the goal (x, y, z); the fourth component stays.
bool to_goal(EftAnimator* a, float* target, const float* goal) {
  if (target == nullptr) return false;
  a->vector.target = target;
  const float n = static_cast<float>(a->frames_left);
  for (int i = 0; i < 3; ++i) a->vector.step[i] = (goal[i] - target[i]) / n;
  return true;
}

void goal_rows(const EftOp& op, const uint32_t* a, const uint32_t* b, uint32_t node, uint32_t select, const float* goal) {
  EftAnimEachBinding(op, a, b, kAnimVector, [&](EftAnimator* anim, EftBinding* binding) {
    return to_goal(anim, EftAnimNodeVector(binding, node, select), goal);
  });
}

// Kind 2 to the goal.
bool ramp_to(EftAnimator* a, float* target, float goal) {
  if (target == nullptr) return false;
  a->scalar.target = target;
  a->scalar.step = (goal - *target) / static_cast<float>(a->frames_left);
  return true;
}

void element_goal(const EftOp& op, const uint32_t* a, const uint32_t* b, const uint32_t* w, float goal) {
  EftAnimEachBinding(op, a, b, kAnimFloat, [&](EftAnimator* anim, EftBinding* binding) {
    return ramp_to(anim, EftAnimNodeElement(binding, w[0], w[1], w[2]), goal);
  });
}

// Kind 4 with the start speed and acceleration given.
void element_speed(const EftOp& op, const uint32_t* a, const uint32_t* b, const uint32_t* w, float speed, float accel) {
  EftAnimEachBinding(op, a, b, kAnimAccel, [&](EftAnimator* anim, EftBinding* binding) {
    float* target = EftAnimNodeElement(binding, w[0], w[1], w[2]);
    if (target == nullptr) return false;
    anim->accel = {speed, accel, target};
    return true;
  });
}

void element_ramp(const EftOp& op, const uint32_t* a, const uint32_t* b, const uint32_t* w, float d, float requested) {
  float speed = 0.0f, accel = 0.0f;
  EftAnimRamp(d, EftInt(a), requested, &speed, &accel);
  element_speed(op, a, b, w, speed, accel);
}

void vector_ramp(const EftOp& op, const uint32_t* a, const uint32_t* b, uint32_t node, uint32_t select, const SdkVec3& d, float f) {
  SdkVec3 speed, accel;
  EftAnimRampVector(d, EftInt(a), f, &speed, &accel);
  EftAnimEachBinding(op, a, b, kAnimAccelVector, [&](EftAnimator* anim, EftBinding* binding) {
    float* target = EftAnimNodeVector(binding, node, select);
    if (target == nullptr) return false;
    anim->accel_vector.speed = speed;
    anim->accel_vector.accel = accel;
    anim->accel_vector.target = reinterpret_cast<SdkVec3*>(target);
    return true;
  });
}

}  // namespace

void EftAnimRamp(float d, int32_t n, float requested, float* speed, float* accel) {
  const float frames = static_cast<float>(n);
  const float limit = 2.0f * d / (frames * frames);
  float a = requested;
  if (a != 0.0f && __builtin_fabsf(limit) < __builtin_fabsf(a)) a = requested < 0.0f ? -limit : limit;
  else if (d < 0.0f) a = -a;
  *accel = a;
  *speed = d / frames - a * frames / 2.0f;
}

void EftAnimRampVector(const SdkVec3& d, int32_t n, float f, SdkVec3* speed, SdkVec3* accel) {
  const float frames = static_cast<float>(n);
  *accel = {0.0f, 0.0f, 0.0f};
  if (f != 0.0f) {
    SdkVec3 unit;
    sdk_vec3_normalize(&unit, &d);
    sdk_vec3_scale(accel, &unit, f);
    SdkVec3 limit;
    sdk_vec3_scale(&limit, &d, 2.0f / (frames * frames));
    if (f < 0.0f) sdk_vec3_scale(&limit, &limit, -1.0f);
    if (sdk_vec3_length(&limit) < sdk_vec3_length(accel)) *accel = limit;
  }
  SdkVec3 half;
  sdk_vec3_scale(speed, &d, 1.0f / frames);
  sdk_vec3_scale(&half, accel, frames / 2.0f);
  sdk_vec3_sub(speed, speed, &half);
}

// 3: words node, select, x, y, z.
uint32_t* EftAnimNodeGoalWords(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* w = EftOp2(op, &a, &b);
  const float goal[3] = {word_float(w + 2), word_float(w + 3), word_float(w + 4)};
  goal_rows(op, a, b, w[0], w[1], goal);
  return w + 5;
}

// 4: C the goal vector, words node, select.
uint32_t* EftAnimNodeGoal(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* w = EftOp3(op, &a, &b, &c);
  const float goal[3] = {EftFloat(c), EftFloat(c + 1), EftFloat(c + 2)};
  goal_rows(op, a, b, w[0], w[1], goal);
  return w + 2;
}

// 5: C the node, D the goal vector, word select.
uint32_t* EftAnimNodeGoalAt(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  uint32_t* w = EftOpNext(op, &d, EftOp3(op, &a, &b, &c));
  const float goal[3] = {EftFloat(d), EftFloat(d + 1), EftFloat(d + 2)};
  goal_rows(op, a, b, static_cast<uint32_t>(EftInt(c)), w[0], goal);
  return w + 1;
}

// 39: C, D, E the goal's floats, words node, select.
uint32_t* EftAnimNodeGoalFloats(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *x = nullptr, *y = nullptr, *z = nullptr;
  uint32_t* w = EftOpNext(op, &z, EftOpNext(op, &y, EftOp3(op, &a, &b, &x)));
  const float goal[3] = {EftFloat(x), EftFloat(y), EftFloat(z)};
  goal_rows(op, a, b, w[0], w[1], goal);
  return w + 2;
}

// 6: words node, select, element, goal (arg 0); 38: C the goal, then the three words (arg 1).
uint32_t* EftAnimElementGoal(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  if (op.arg == 0) {
    uint32_t* w = EftOp2(op, &a, &b);
    element_goal(op, a, b, w, word_float(w + 3));
    return w + 4;
  }
  uint32_t* w = EftOp3(op, &a, &b, &c);
  element_goal(op, a, b, w, EftFloat(c));
  return w + 3;
}

// 8: words node, select, element, d, a (arg 0); 10: C d, D a, then the three words (arg 1).
uint32_t* EftAnimElementRamp(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  if (op.arg == 0) {
    uint32_t* w = EftOp2(op, &a, &b);
    element_ramp(op, a, b, w, word_float(w + 3), word_float(w + 4));
    return w + 5;
  }
  uint32_t* w = EftOpNext(op, &d, EftOp3(op, &a, &b, &c));
  element_ramp(op, a, b, w, EftFloat(c), EftFloat(d));
  return w + 3;
}

// 27: words node, select, element, speed, acceleration (arg 0); 40: C speed, D acceleration,
// then the three words (arg 1).
uint32_t* EftAnimElementSpeed(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  if (op.arg == 0) {
    uint32_t* w = EftOp2(op, &a, &b);
    element_speed(op, a, b, w, word_float(w + 3), word_float(w + 4));
    return w + 5;
  }
  uint32_t* w = EftOpNext(op, &d, EftOp3(op, &a, &b, &c));
  element_speed(op, a, b, w, EftFloat(c), EftFloat(d));
  return w + 3;
}

// 7: words node, select, dx, dy, dz, factor (arg 0); 9: C d, D factor, words node, select
// (arg 1).
uint32_t* EftAnimVectorRamp(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  if (op.arg == 0) {
    uint32_t* w = EftOp2(op, &a, &b);
    const SdkVec3 change = {word_float(w + 2), word_float(w + 3), word_float(w + 4)};
    vector_ramp(op, a, b, w[0], w[1], change, word_float(w + 5));
    return w + 6;
  }
  uint32_t* w = EftOpNext(op, &d, EftOp3(op, &a, &b, &c));
  vector_ramp(op, a, b, w[0], w[1], EftVec3At(c), EftFloat(d));
  return w + 2;
}
