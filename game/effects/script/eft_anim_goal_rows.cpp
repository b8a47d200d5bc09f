// Opcode 18's ramps from where a value stands to a goal: a node vector (kind 10, set to the
// goal on its last frame) or one of its elements (kind 9), ended at once when the value is
// already within 0.001 of it; a row of a node's matrix to a goal (kind 10 without that early
// end) and a thrown node's position (kind 10 without a goal). Operands come first, then the
// row's words; a node without a node state gets no animator.
#include "effects/common/eft_rand.h"
#include "effects/script/eft_anim_rows.h"

namespace {

constexpr float kThere = 0.001f;
constexpr uint32_t kRows = 4;

// Kind 10 from the change d with the factor f, snapping to the goal on its last frame.
void vector_to_goal(EftAnimator* anim, float* target, const SdkVec3& goal, float f) {
  auto& v = anim->accel_vector;
  v.target = reinterpret_cast<SdkVec3*>(target);
  SdkVec3 d;
  sdk_vec3_sub(&d, &goal, v.target);
  EftAnimRampVector(d, anim->frames_left, f, &v.speed, &v.accel);
  v.goal = goal;
  anim->flags = kAnimSnap;
}

}  // namespace

// 12: words node, select, goal x, y, z, factor (arg 0); 14: C the goal, D the factor, words
// node, select (arg 1).
uint32_t* EftAnimNodeToGoal(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  uint32_t* w = nullptr;
  SdkVec3 goal;
  float f = 0.0f;
  uint32_t* next = nullptr;
  if (op.arg == 0) {
    w = EftOp2(op, &a, &b);
    goal = EftVec3At(w + 2);
    f = EftFloat(w + 5);
    next = w + 6;
  } else {
    w = EftOpNext(op, &d, EftOp3(op, &a, &b, &c));
    goal = EftVec3At(c);
    f = EftFloat(d);
    next = w + 2;
  }
  bool ended = false;
  EftAnimEachBinding(op, a, b, kAnimAccelVectorGoal, [&](EftAnimator* anim, EftBinding* binding) {
    float* target = EftAnimNodeVector(binding, w[0], w[1]);
    if (target == nullptr) return false;
    SdkVec3 change;
    sdk_vec3_sub(&change, &goal, reinterpret_cast<SdkVec3*>(target));
    if (sdk_vec3_length(&change) < kThere) {
      ended = true;
      return false;
    }
    vector_to_goal(anim, target, goal, f);
    return true;
  }, &ended);
  return next;
}

// 13: words node, select, element, goal, acceleration; 15: C the goal, D the acceleration,
// words node, select, element; 21: words node, select, element, goal, then the acceleration
// as an effect random float between two words; 22: C the node, D the goal, E the acceleration,
// words select, element.
uint32_t* EftAnimElementToGoal(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr;
  uint32_t node = 0, select = 0, element = 0;
  float goal = 0.0f, requested = 0.0f;
  uint32_t* next = nullptr;
  switch (EftSubOf(op.pc)) {
    case 13:
    case 21: {
      uint32_t* w = EftOp2(op, &a, &b);
      node = w[0], select = w[1], element = w[2], goal = EftFloat(w + 3);
      const bool random = EftSubOf(op.pc) == 21;
      requested = random ? effect_rand(EftFloat(w + 4), EftFloat(w + 5)) : EftFloat(w + 4);
      next = w + (random ? 6 : 5);
      break;
    }
    case 15: {
      uint32_t* w = EftOpNext(op, &d, EftOp3(op, &a, &b, &c));
      node = w[0], select = w[1], element = w[2], goal = EftFloat(c), requested = EftFloat(d);
      next = w + 3;
      break;
    }
    default: {
      uint32_t* w = EftOpNext(op, &e, EftOpNext(op, &d, EftOp3(op, &a, &b, &c)));
      node = static_cast<uint32_t>(EftInt(c)), select = w[0], element = w[1], goal = EftFloat(d), requested = EftFloat(e);
      next = w + 2;
      break;
    }
  }
  bool ended = false;
  EftAnimEachBinding(op, a, b, kAnimAccelGoal, [&](EftAnimator* anim, EftBinding* binding) {
    float* target = EftAnimNodeElement(binding, node, select, element);
    if (target == nullptr) return false;
    const float change = goal - *target;
    if (__builtin_fabsf(change) < kThere) {
      ended = true;
      return false;
    }
    anim->accel.target = target;
    EftAnimRamp(change, anim->frames_left, requested, &anim->accel.speed, &anim->accel.accel);
    return true;
  }, &ended);
  return next;
}

// 23: C the goal, D the factor, words node, row: the row moves from where it stands, reaching
// the goal on the last frame. A row outside 0-3 is a program fault.
uint32_t* EftAnimRowToGoal(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  uint32_t* w = EftOpNext(op, &d, EftOp3(op, &a, &b, &c));
  if (w[1] >= kRows) {
    EftScriptFault(op.instance, "matrix row outside 0-3");
    return nullptr;
  }
  const SdkVec3 goal = EftVec3At(c);
  const float f = EftFloat(d);
  EftAnimEachBinding(op, a, b, kAnimAccelVectorGoal, [&](EftAnimator* anim, EftBinding* binding) {
    SdkMat4* m = EftAnimNodeMatrix(binding, w[0]);
    if (m == nullptr) return false;
    vector_to_goal(anim, &m->rows[w[1]].x, goal, f);
    return true;
  });
  return w + 2;
}

// 24: C a direction, D and E the bounds of its random speed factor, F the acceleration factor,
// G added to the acceleration's y, word node: the node's position row flies off, each thrown
// node at a speed of its own; no goal.
uint32_t* EftAnimThrownNode(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr, *f = nullptr, *g = nullptr;
  uint32_t* w = EftOpNext(op, &g, EftOpNext(op, &f, EftOpNext(op, &e, EftOpNext(op, &d, EftOp3(op, &a, &b, &c)))));
  const SdkVec3 direction = EftVec3At(c);
  EftAnimEachBinding(op, a, b, kAnimAccelVectorGoal, [&](EftAnimator* anim, EftBinding* binding) {
    SdkMat4* m = EftAnimNodeMatrix(binding, w[0]);
    if (m == nullptr) return false;
    auto& v = anim->accel_vector;
    v.target = reinterpret_cast<SdkVec3*>(&m->rows[3]);
    sdk_vec3_scale(&v.speed, &direction, effect_rand(EftFloat(d), EftFloat(e)));
    sdk_vec3_scale(&v.accel, &direction, EftFloat(f));
    v.accel.y += EftFloat(g);
    return true;
  });
  return w + 1;
}

// 32: C the speed, D the radius, E gravity, F drag, G bounce, word node: the node's matrix
// bounces on the ground. r27 = 1 when one was made; else r27 = r28 = 0.
uint32_t* EftAnimBouncingNode(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr, *f = nullptr, *g = nullptr;
  uint32_t* w = EftOpNext(op, &g, EftOpNext(op, &f, EftOpNext(op, &e, EftOpNext(op, &d, EftOp3(op, &a, &b, &c)))));
  const EftAnimator* last = EftAnimEachBinding(op, a, b, kAnimBounce, [&](EftAnimator* anim, EftBinding* binding) {
    SdkMat4* m = EftAnimNodeMatrix(binding, w[0]);
    if (m == nullptr) return false;
    anim->bounce = {EftVec3At(c), EftFloat(d), EftFloat(e), EftFloat(f), EftFloat(g), m};
    return true;
  });
  EftSetResult(op, last != nullptr ? 1 : 0);
  return w + 1;
}
