// The stage script's host model: a model instance of four parts over one bone, built from
// floats in guest memory (no GMO file), a stage object, a battle camera, and the registers
// that hand the script where each checked field lies.
#pragma once

#include <stdint.h>

enum { kStageFixtureWords = 15 };

// Builds the fixture (the stage and camera not yet current) and fills r2 ... r16:
//   r2 the model; r3, r4, r5 the U offsets of the layers of parts 1 (group 1), 2 (group 2) and
//   3 (group 1, inactive); r6 the colour of part 1's material; r7 part 1's pulse word; r8
//   part 1's layer flags; r9 the node matrix; r10 the bone matrix; r11 the battle state; r12
//   the stage object; r13 part 1's layer texture matrix pointer; r14 the camera's eye;
//   r15 the current battle camera's slot; r16 the camera.
void StageFixtureBuild(uint32_t (&registers)[kStageFixtureWords]);
