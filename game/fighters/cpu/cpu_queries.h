// The questions a behaviour script asks before it acts: state and value queries about the
// fighter or its opponent, the gates that hold the script until a state comes, the height
// gates and the status words.
#pragma once

#include <stdint.h>

#include "script/seq_records.h"
#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Subject 0 the CPU fighter, else its opponent. 0 without a state or an opponent.
int32_t CpuQueryState(FighterObject* fighter, int32_t query, int32_t subject, SeqThread* thread);
int32_t CpuQueryValue(FighterObject* fighter, int32_t query, int32_t a, int32_t subject, SeqThread* thread);
// 0 holds the script (the step counter counts), 1 goes on, 2 goes on with the counter reset;
// a counter at 30001 or more releases the script.
int32_t CpuGateState(FighterObject* fighter, int32_t query, int32_t subject);
int32_t CpuGateValue(FighterObject* fighter, int32_t query, int32_t a, int32_t subject);
int32_t CpuHeightGate(FighterObject* fighter, int16_t kind, float x);
int32_t CpuHeightGateOpponent(FighterObject* fighter, int32_t flag, float x);
uint32_t CpuFlagWord(FighterObject* fighter, uint32_t mask, int32_t selector, int32_t flag);
// The situation record's shot and volume measures (0.0 without a state) and the sign of the
// nearest shot's distance less its size.
float CpuShotDistance(FighterObject* fighter);
float CpuShotLateral(FighterObject* fighter);
float CpuVolumeDistance(FighterObject* fighter);
float CpuShotCosine(FighterObject* fighter);
int32_t CpuShotCloser(FighterObject* fighter);
int32_t CpuHasShots(const FighterObject* fighter);
uint32_t CpuInputWord(const FighterObject* fighter);
float CpuLifeRatio(const FighterObject* fighter);
int32_t CpuLifeVsPair(const FighterObject* fighter, int32_t query, int32_t a);
// Living fighters of the other players on another team; -1 when there are none.
int32_t CpuCountEnemies(const FighterObject* fighter);

SDK_EXTERN_C_END
