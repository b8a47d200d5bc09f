// One battle frame of the fighters in the object slots: either the fighters' own steps in the
// battle script's order (the control pass's input steps, the speeds, the ground and motion
// steps, the push-out, the facing, the commits), or the battle's passes themselves, whose
// control step asks the selection chain.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;
typedef void (*HarnessFighterStep)(struct FighterObject* fighter);

// A scene's own steps in the frame, each null for none: the selection after the decision in
// the fighters' own steps (where the selection chain answers in the battle's passes) and a
// step after each commit of a new action (a character script's speeds for it).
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
// The battle script's passes: the control pass; per slot the control step with the selection
// chain; the speeds (sub-command 5); the position resync (sub-command 6); the frame step; the
// commits with the scene's step after each.
void HarnessBattlePasses(const HarnessSteps* steps);
// The passes' last part alone, for a scene whose own script runs the passes before it: the
// commits with the scene's step after each.
void HarnessBattleCommits(const HarnessSteps* steps);

SDK_EXTERN_C_END
