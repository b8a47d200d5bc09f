// The computer player's situation pass: the level, what the opponent has been doing, the
// distances to it, to its nearest shot and to its attack volumes, the situation flags, and
// the predicates the decisions share.
#pragma once

#include <stdint.h>

#include "fighters/cpu/cpu_state.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

// Situation flags (CpuKnowledge +0) the code names.
enum : uint32_t {
  kCpuPushesSuspended = 0x1,
  kCpuPatienceOn = 0x10,
  kCpuImpatient = 0x20,
  kCpuAttacksHeld = 0x40,
  kCpuLandingClear = 0x80,
  kCpuAttackGoAhead = 0x800,
  kCpuShotExists = 0x1000,
  kCpuShotNotCloser = 0x2000,
  kCpuOpponentPressing = 0x4000,
  kCpuHitOften = 0x8000,
  kCpuHitVeryOften = 0x10000,
  kCpuDecisionLatch = 0x20000,
  kCpuRepeatsA = 0x40000,
  kCpuCloser = 0x80000,
  kCpuNotCloser = 0x100000,
  kCpuAction55Latch = 0x200000,
  kCpuAttackVolume = 0x400000,
  kCpuCounterA = 0x800000,
  kCpuCounterB = 0x1000000,
  kCpuCounterC = 0x2000000,
  kCpuRepeatsB = 0x4000000,
  kCpuCounterButton4 = 0x8000000,
  kCpuEscapeRolled = 0x20000000,
  kCpuInitialised = 0x80000000u,
};

// Sub-command 180.
void CpuSituationPass(FighterObject* fighter);
// Sub-command 181 (and candidate kind 0): held buttons cleared, the record reset keeping its
// list, the guard allowance recomputed when the fighter has an opponent.
void CpuRestart(FighterObject* fighter);
// Sub-command 182: a new behaviour with its modifier block and candidate list.
void CpuStart(FighterObject* fighter, const CpuModifierBlock* block, const CpuCandidate* list);
uint32_t CpuFlagsTest(FighterObject* fighter, uint32_t mask);
void CpuFlagsMask(FighterObject* fighter, uint32_t mask);
void CpuFlagsSet(CpuAiState* state, uint32_t bits);
void CpuKnowledgeReset(CpuKnowledge* record, const CpuCandidate* list, int32_t keep);
void CpuUpdateLevel(FighterObject* fighter, const FighterObject* opponent, CpuAiState* state);
// The guard count and impatience, run by the guard decision.
void CpuGuardPatience(FighterObject* fighter, CpuAiState* state, CpuKnowledge* k);
// The average percent of the block's entries named by the set bits (100 without one); table
// choice 1 the six-entry table, else the seven-entry one.
int32_t CpuModifierLookup(uint32_t bits, const CpuModifierBlock* block, int32_t table);

// The distance from the fighter's body node 3 to the nearest shot of its opponent's side
// (0 none, 100 when every shot lay that far), with its position, size, test byte, tag and
// word.
float CpuNearestShot(FighterObject* fighter, SdkVec3* position, float* size, uint8_t* test, int32_t* tag,
                     int32_t* word);
float CpuShotThreat(FighterObject* fighter, const FighterObject* toward, CpuKnowledge* k);
int32_t VolFlagTest(const void* volume);

// Predicates.
int32_t CpuOwnFree(const FighterObject* fighter);
// Whether b is open to an attack of a.
int32_t CpuIsOpening(const FighterObject* a, const FighterObject* b, const CpuKnowledge* k);
int32_t CpuAttackEnding(const FighterObject* b);
// The horizontal distance between two fighters' positions.
float CpuFlatDistance(const float* a, const float* b);

SDK_EXTERN_C_END
