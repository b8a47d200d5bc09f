// The step's dump to the debug console: the player's flags, number, times and the key times
// of its unbound tracks.
#pragma once

#include "render3d/motion/motion_player.h"

void MotDumpStep(const MotionPlayer* player);
