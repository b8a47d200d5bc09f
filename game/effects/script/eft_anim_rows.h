// Opcode 18's rows that animate what a binding holds, made in their own files and listed in
// the opcode's table: node vectors and their elements, and channel colours.
#pragma once

#include "effects/script/eft_animators.h"
#include "effects/script/eft_ops.h"

// The common operands: A the duration, B the binding (-1: every one). For each selected
// binding `make` fills an animator taken from the pool (false: nothing to animate there, the
// animator goes back); each made is linked into the instance's list and r28 = the last made
// (0 when none). An empty pool ends the loop.
template <typename Make>
void EftAnimEachBinding(const EftOp& op, const uint32_t* a, const uint32_t* b, int32_t kind, Make make) {
  const int32_t frames = EftInt(a);
  EftAnimator* last = nullptr;
  bool dry = false;
  EftEachBinding(op.instance, EftInt(b), [&](EftBinding* binding) {
    if (dry) return;
    EftAnimator* animator = EftAnimNew(kind, frames);
    if (animator == nullptr) {
      dry = true;
      return;
    }
    EftAnimLink(&op.instance->animators, animator);
    if (make(animator, binding)) last = animator;
    else EftAnimFree(animator);
  });
  EftReg(op, kEftResult2) = static_cast<int32_t>(EftWordOf(last));
}

// The start speed and acceleration that change a value by d over n frames with a requested
// acceleration (the accelerated ramp).
void EftAnimRamp(float d, int32_t n, float requested, float* speed, float* accel);
// The same for a vector change d with an acceleration factor f.
void EftAnimRampVector(const SdkVec3& d, int32_t n, float f, SdkVec3* speed, SdkVec3* accel);

uint32_t* EftAnimNodeGoalWords(const EftOp& op);
uint32_t* EftAnimNodeGoal(const EftOp& op);
uint32_t* EftAnimNodeGoalAt(const EftOp& op);
uint32_t* EftAnimNodeGoalFloats(const EftOp& op);
uint32_t* EftAnimElementGoal(const EftOp& op);
uint32_t* EftAnimElementRamp(const EftOp& op);
uint32_t* EftAnimElementSpeed(const EftOp& op);
uint32_t* EftAnimVectorRamp(const EftOp& op);
uint32_t* EftAnimColourFade(const EftOp& op);
