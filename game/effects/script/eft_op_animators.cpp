// Opcode 18's table: the rows that skip their words, freeing one of the instance's animators
// and freeing them all here; the rows that animate what a binding holds in their own files
// (node vectors, node matrices, material channels).
#include "effects/script/eft_anim_rows.h"

namespace {

// The common duration and binding operands, then `op.arg` words skipped.
uint32_t* skip_words(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  return EftOp2(op, &a, &b) + op.arg;
}

// Only an animator of this instance's list is freed.
uint32_t* free_one(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  ListLink* head = &op.instance->animators;
  for (ListLink* at = head->next; at != head; at = at->next) {
    if (EftWordOf(at->owner) == *x) {
      EftAnimFree(static_cast<EftAnimator*>(at->owner));
      break;
    }
  }
  return next;
}

uint32_t* free_all(const EftOp& op) {
  EftAnimFreeAll(&op.instance->animators);
  return op.pc + 1;
}

constexpr EftSubRow kRows[] = {
    {0, 0, EftAnimColourFade},      {1, 0, EftAnimChannelByte},    {2, 5, skip_words},
    {3, 0, EftAnimNodeGoalWords},   {4, 0, EftAnimNodeGoal},       {5, 0, EftAnimNodeGoalAt},
    {6, 0, EftAnimElementGoal},     {7, 0, EftAnimVectorRamp},     {8, 0, EftAnimElementRamp},
    {9, 1, EftAnimVectorRamp},      {10, 1, EftAnimElementRamp},   {11, 0, EftAnimRotation},
    {12, 0, EftAnimNodeToGoal},     {13, 0, EftAnimElementToGoal}, {14, 1, EftAnimNodeToGoal},
    {15, 0, EftAnimElementToGoal},  {16, 0, EftAnimRotation},      {17, 0, EftAnimRotation},
    {18, 0, EftAnimColourFade},     {19, 0, EftAnimChannelByte},   {20, 0, EftAnimChannelFloat},
    {21, 0, EftAnimElementToGoal},  {22, 0, EftAnimElementToGoal}, {23, 0, EftAnimRowToGoal},
    {24, 0, EftAnimThrownNode},     {25, 0, EftAnimChannelFloat},  {26, 8, skip_words},
    {27, 0, EftAnimElementSpeed},   {28, 0, EftAnimColourFade},    {29, 0, EftAnimColourFade},
    {30, 0, EftAnimChannelByte},    {31, 0, EftAnimChannelByte},   {32, 0, EftAnimBouncingNode},
    {33, 0, EftAnimChannelCurve},   {34, 0, EftAnimChannelCurve},  {35, 0, EftAnimNodeCurve},
    {36, 0, EftAnimNodeCurve},      {37, 0, EftAnimChannelCurve},  {38, 1, EftAnimElementGoal},
    {39, 0, EftAnimNodeGoalFloats}, {40, 1, EftAnimElementSpeed},  {41, 0, EftAnimChannelBlink},
    {42, 0, EftAnimRotation},       {60, 0, free_one},             {80, 0, free_all},
};
constexpr EftSubTable kTable = EftSubTableOf(kRows);

}  // namespace

uint32_t* EftOpAnimator(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kTable, instance, thread, pc);
}
