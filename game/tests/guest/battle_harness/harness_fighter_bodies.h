// The battle scenes' fighters as their scripts would set them up: status slots reset, a
// parameter set of one life value, a hurt sphere on the chest (1.0 up) and, on the root, the body
// sphere that keeps the fighters apart; a shot scene's fighters also take part in the attack
// passes with empty shot lists, and the shot system is started.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

typedef struct HarnessFighterBodies {
  int32_t base_life[2];  // fighters 0 and 1
  uint32_t hurt_flags;   // its volume flags
  float body_radius;
  int32_t shots;         // 1: attack passes, shot lists and the shot pool
} HarnessFighterBodies;

// Fighters 0 and 1 (slots 0 and 1) set up after the scene's start.
void HarnessSetUpFighters(const HarnessFighterBodies* bodies);

SDK_EXTERN_C_END
