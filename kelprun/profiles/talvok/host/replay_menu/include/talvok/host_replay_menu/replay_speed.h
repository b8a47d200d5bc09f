#pragma once
#include <string>

#include "kelprun/types.h"

// The playback speed the user picks during a replay, and the speed the frame pacing asks for.
namespace talvok {

// The user's speed in tenths: 5, 10 or 20.
kelprun::i32& replay_speed_tenths();
// L and R of one poll while a replay plays: L halves (or brings x2 back to x1), then R
// doubles (or brings x0.5 back to x1).
void step_replay_speed(kelprun::u32 buttons);
// "x0.5", "x2" or empty at the normal speed.
std::string replay_speed_label();
// The pacing's speed in tenths: the live game's own while one runs, 80 while a replay is
// armed or being left, the user's speed while one plays, else 10.
kelprun::i32 replay_speed();

}  // namespace talvok
