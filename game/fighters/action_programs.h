// A fighter's action programs: small word programs in its character's package data that watch
// the input and the current action and leave timed decisions in the fighter's two-entry ring,
// and the tests that say when a decision may be taken. A program runs only inside the
// package's data block: an instruction that would reach past it, an opcode without a meaning
// or a 4,096th instruction in one frame stops the program for the frame.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum {
  kActionProgramStepLimit = 4096,
  kPackageProgramsOff = 0x10,  // the package header's flag that disables its action programs
};

// The block programs fill and each firing copies (pinned: ACTION_CONDITIONS).
extern ActionConditionBlock ActionConditions;

// Words +0 to +12 become 0, the stance and the four kinds -1.
void ActionConditionsReset(ActionConditionBlock* block);
// index < 0: every program from the table and the ring emptied; 0-71: that program restarts.
void ChrBindActionTable(FighterObject* fighter, int32_t index);
void ChrRunActionPrograms(FighterObject* fighter);
// 1 when the decision at the read index may be taken now.
int32_t ChrDecisionReady(FighterObject* fighter);
int32_t ChrInCancelWindow(const FighterObject* fighter);

SDK_EXTERN_C_END
