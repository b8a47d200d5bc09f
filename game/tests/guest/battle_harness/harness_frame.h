// One battle frame of the fighters in the object slots, in the battle script's order: the
// control pass, the control step, the speeds, the frame step and the commits. Until the
// battle passes exist these are the steps of theirs that move fighters and change actions.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;
typedef void (*HarnessFighterStep)(struct FighterObject* fighter);

// A scene's own steps in the frame, each null for none: the selection after the decision
// (where the selection chain will answer) and a step after each commit of a new action (a
// character script's speeds for it).
typedef struct HarnessSteps {
  HarnessFighterStep select;
  HarnessFighterStep after_commit;
} HarnessSteps;

// Per slot in play: the pad read and input words, the grab link, command matching, the
// action programs and the timed states; the root's movement (+1292, +1304), the facing and a
// ready decision taken into a request; the speeds; the ground probe, the motion step's ground
// point and pose, the ground contact; the push-out; the centre and the relative directions;
// the commits.
void HarnessBattleFrame(const HarnessSteps* steps);

SDK_EXTERN_C_END
