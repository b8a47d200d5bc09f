// Opcode 18's rows that animate what a binding holds, made in their own files and listed in
// the opcode's table: node vectors and their elements, node matrices, and channel colours,
// bytes and floats; and what they share.
#pragma once

#include "effects/script/eft_animators.h"
#include "effects/script/eft_bindings.h"
#include "effects/script/eft_node_vectors.h"
#include "effects/script/eft_ops.h"
#include "sdk/string.h"

// The common operands: A the duration, B the binding (-1: every one). For each selected
// binding `make` fills an animator taken from the pool (false: nothing to animate there, the
// animator goes back); each made is linked into the instance's list and r28 = the last made
// (0 when none). An empty pool ends the loop, and so does `make` setting `*ended` (the value
// is already where the ramp would take it: later bindings get none). The last made, or null.
template <typename Make>
EftAnimator* EftAnimEachBinding(const EftOp& op, const uint32_t* a, const uint32_t* b, int32_t kind, Make make,
                                const bool* ended = nullptr) {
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
    if (ended != nullptr && *ended) dry = true;
  });
  EftReg(op, kEftResult2) = static_cast<int32_t>(EftWordOf(last));
  return last;
}

// The node vector a select word picks on the binding's model, and one of its elements; null
// without a node state.
inline float* EftAnimNodeVector(EftBinding* binding, uint32_t node, uint32_t select) {
  ModelNode* state = EftNodeState(binding->model, static_cast<int32_t>(node));
  return state != nullptr ? EftNodeVector(state, select) : nullptr;
}
inline float* EftAnimNodeElement(EftBinding* binding, uint32_t node, uint32_t select, uint32_t element) {
  float* v = EftAnimNodeVector(binding, node, select);
  return v != nullptr ? v + (element & 3) : nullptr;
}
// The node's matrix; null without a node state.
inline SdkMat4* EftAnimNodeMatrix(EftBinding* binding, uint32_t node) {
  return reinterpret_cast<SdkMat4*>(EftNodeMatrix(binding->model, static_cast<int32_t>(node)));
}
inline SdkVec3 EftVec3At(const uint32_t* c) {
  SdkVec3 v;
  memcpy(&v, c, sizeof v);
  return v;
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
uint32_t* EftAnimNodeToGoal(const EftOp& op);
uint32_t* EftAnimElementToGoal(const EftOp& op);
uint32_t* EftAnimRowToGoal(const EftOp& op);
uint32_t* EftAnimThrownNode(const EftOp& op);
uint32_t* EftAnimBouncingNode(const EftOp& op);
uint32_t* EftAnimRotation(const EftOp& op);
uint32_t* EftAnimNodeCurve(const EftOp& op);
uint32_t* EftAnimChannelByte(const EftOp& op);
uint32_t* EftAnimChannelFloat(const EftOp& op);
uint32_t* EftAnimChannelCurve(const EftOp& op);
uint32_t* EftAnimChannelBlink(const EftOp& op);
