// The computer player's plans: candidates that pass queue theirs, a commit adopts the best
// after a reaction delay that shrinks with the level, and the script's handshake reports a
// plan's start (1) and end (-1).
#pragma once

#include <stdint.h>

#include "fighters/cpu/cpu_state.h"
#include "script/seq_records.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Queues the candidate's plan unless plan pushes are suspended; `urgent` is 1 once an urgent
// plan has been queued in this pass (no later entry starts a delay). The new `urgent`.
int32_t CpuPlanPush(CpuAiState* state, const CpuCandidate* entry, int32_t urgent);
// The delay of `frames` shortened by the level and a draw; at least 1 (0 and 1 stay).
int32_t CpuPlanDelay(CpuAiState* state, int32_t frames);
// Once a frame: the delay counted, the best queued plan adopted (its id into register 2),
// the queue emptied.
void CpuPlanCommit(FighterObject* fighter, SeqThread* thread);
// The queued plan the commit would adopt; -1 none.
int32_t CpuPlanChoose(const CpuAiState* state);
void CpuPlanAdopt(CpuAiState* state, int32_t index, SeqThread* thread);
// 1 once when a plan has started, -1 once after its end was asked for, else 0 (also into
// register 21).
int32_t CpuPlanStep(FighterObject* fighter, SeqThread* thread);
void CpuPlanEnd(CpuAiState* state);
void CpuPlanRequestEnd(FighterObject* fighter);

SDK_EXTERN_C_END
