// The situation pass's steps over the fighter itself and its opponent.
#pragma once

#include "fighters/cpu/cpu_state.h"

void CpuClampCounters(CpuAiState* s);
// Call once per pass: CpuCountOpponentMoves closes its windows when a cycle reads 0.
void CpuCycleCounters(CpuKnowledge* k);
void CpuWatchSelf(FighterObject* f, const FighterObject* o, CpuAiState* s, CpuKnowledge* k);
// Already runs the move count, distance and extra volume steps; tracking the distance again in the
// same pass would compare it with itself and report not closer.
void CpuWatchOpponent(FighterObject* f, const FighterObject* o, CpuKnowledge* k);
void CpuCountOpponentMoves(const FighterObject* o, CpuKnowledge* k);
void CpuTrackDistance(const FighterObject* f, const FighterObject* g, float* field, CpuKnowledge* k);
void CpuNearestExtraVolume(const FighterObject* f, const FighterObject* o, CpuKnowledge* k);
void CpuUpdateShots(FighterObject* f, const FighterObject* o, CpuKnowledge* k);
void CpuUpdateVolumes(FighterObject* f, const FighterObject* o, CpuKnowledge* k);
