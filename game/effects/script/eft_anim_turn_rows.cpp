// Opcode 18's animators on a node's matrix: turning it about an axis (kind 8) by a total angle
// with an accelerated ramp or at a given speed, and curves that move a node vector or the
// matrix's position row between two vectors or matrices the operands hold in place (kind 15).
// Operands come first, then the row's words; a node without a node state gets no animator.
#include "effects/common/eft_rand.h"
#include "effects/script/eft_anim_rows.h"

namespace {

void turn(const EftOp& op, const uint32_t* a, const uint32_t* b, uint32_t node, uint32_t axis, float speed, float accel) {
  EftAnimEachBinding(op, a, b, kAnimRotation, [&](EftAnimator* anim, EftBinding* binding) {
    SdkMat4* m = EftAnimNodeMatrix(binding, node);
    if (m == nullptr) return false;
    anim->rotation = {static_cast<int32_t>(axis), speed, accel, m};
    return true;
  });
}

}  // namespace

// 11: words node, axis, total angle d (degrees), acceleration; 16: words node, axis, speed,
// acceleration; 17: words node, axis, the speed as an effect random float between two words,
// acceleration; 42: C the speed, D the acceleration, words node, axis. Speeds are degrees a
// frame; an axis outside 0-2 is a program fault.
uint32_t* EftAnimRotation(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  const uint32_t sub = EftSubOf(op.pc);
  uint32_t* w = sub == 42 ? EftOpNext(op, &d, EftOp3(op, &a, &b, &c)) : EftOp2(op, &a, &b);
  if (!EftAxisValid(op, w[1])) return nullptr;
  float speed = 0.0f, accel = 0.0f;
  uint32_t* next = w + 4;
  switch (sub) {
    case 11: EftAnimRamp(EftFloat(w + 2), EftInt(a), EftFloat(w + 3), &speed, &accel); break;
    case 16: speed = EftFloat(w + 2), accel = EftFloat(w + 3); break;
    case 17:
      speed = effect_rand(EftFloat(w + 2), EftFloat(w + 3)), accel = EftFloat(w + 4);
      next = w + 5;
      break;
    default:
      speed = EftFloat(c), accel = EftFloat(d);
      next = w + 2;
      break;
  }
  turn(op, a, b, w[0], w[1], speed, accel);
  return next;
}

// 35: C and D matrices, E the exponent, word node: the node's matrix becomes D's with its
// position row between C's and D's (value type 2). 36: C and D vectors, E the exponent, words
// node, select: the node vector between them (value type 1). The operands' cells are the
// vectors and matrices themselves.
uint32_t* EftAnimNodeCurve(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr;
  uint32_t* w = EftOpNext(op, &e, EftOpNext(op, &d, EftOp3(op, &a, &b, &c)));
  const bool matrix = EftSubOf(op.pc) == 35;
  EftAnimCurveParams p = {0, EftInt(a), kCurveStoreDirect, matrix ? kCurveMatrix : kCurveVector, nullptr, c, d,
                          EftFloat(e)};
  EftAnimEachBinding(op, a, b, kAnimCurve, [&](EftAnimator* anim, EftBinding* binding) {
    p.target = matrix ? static_cast<void*>(EftAnimNodeMatrix(binding, w[0])) : EftAnimNodeVector(binding, w[0], w[1]);
    if (p.target == nullptr) return false;
    EftAnimCurveSet(anim, &p);
    return true;
  });
  return w + (matrix ? 1 : 2);
}
