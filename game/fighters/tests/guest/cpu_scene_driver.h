// The scene's fighter 1 as a computer player: its state made as the battle's set-up makes it,
// a behaviour started with a modifier block and a candidate list, and each frame, before the
// battle's passes read its pad, the steps its behaviour script would take; fighter 0's attack
// windows opened by hand as an attack's script would. Each frame is recorded (CpuSceneFrames).
#pragma once

#include <stdint.h>

#include "shared/cpu_scene_frames.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

extern CpuSceneFrame CpuSceneFrames[kCpuSceneMaxFrames];
extern int32_t CpuSceneFrameCount;
// The computer fighter's seed as its state was made.
extern int32_t CpuSceneCreatedSeed;

// Fighter `cpu` becomes a computer player (controller kind 1) of the player's strength
// adjustment, its state drawn from the game's seed `game_seed`; 0 when no state was made.
int32_t CpuSceneSetUp(struct FighterObject* cpu, int32_t strength, uint32_t game_seed);
// The frame's behaviour step, before the battle's passes.
void CpuSceneStep(int32_t frame);

SDK_EXTERN_C_END
