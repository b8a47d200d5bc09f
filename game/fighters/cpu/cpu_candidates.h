// The computer player's decisions: candidate tests and rolls, the attack decision, the threat
// and reach tests and the reactions that press the pad directly.
#pragma once

#include <stdint.h>

#include "fighters/cpu/cpu_state.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Every candidate until kind 64 (bounded by the package data and 256 entries); each that
// passes queues its plan.
void CpuTestCandidates(FighterObject* fighter, CpuAiState* state, const CpuCandidate* list);
int32_t CpuCandidateSimple(FighterObject* fighter, const CpuCandidate* entry);
int32_t CpuCandidateFull(FighterObject* fighter, CpuAiState* state, const CpuCandidate* entry);
// A draw against the level's roll byte adjusted by the modifiers and the situation.
int32_t CpuCandidateRoll(CpuAiState* state, const CpuCandidate* entry);
int32_t CpuDecideAttack(FighterObject* fighter);
int32_t CpuThreatened(FighterObject* f, const FighterObject* o, CpuAiState* s, const CpuKnowledge* k);
int32_t CpuThreatenedNow(FighterObject* fighter);
int32_t CpuAttackReaches(const FighterObject* f, const FighterObject* x, const CpuKnowledge* k);
int32_t CpuOpponentCommitted(FighterObject* f, const FighterObject* o);
int32_t CpuShouldGuard(const FighterObject* f, const FighterObject* o, const CpuKnowledge* k);
int32_t CpuGuardNeeded(const FighterObject* f, const FighterObject* o, const CpuKnowledge* k);
int32_t CpuActionOpen(const FighterObject* x);
int32_t CpuActionIdle(const FighterObject* x);
// The frames between the end of the opponent's motion and its current point (its motion
// record's sub-record +12 against the record's +8); false without the records.
bool CpuMotionFramesLeft(const FighterObject* x, int32_t* frames);
// The motion's length and its current point in frames; false without the records.
bool CpuMotionFrames(const FighterObject* x, int32_t* length, int32_t* now);

// Sub-command 191: reactions 0-3 (defend, landing, mash, escape); non-zero holds the script.
int32_t CpuReact(FighterObject* fighter, int32_t mode);

SDK_EXTERN_C_END
