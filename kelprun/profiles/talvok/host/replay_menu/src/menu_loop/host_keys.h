#pragma once
#include "kelprun/types.h"

namespace talvok {

// The host's buttons of one poll with the scripted key ORed in; none for a negative word.
kelprun::u32 menu_poll_with_script();
// True while the host window is open or scripted keys wait.
bool keys_can_come();
// Sleeps a frame with a window, a millisecond without.
void menu_frame_sleep();

}  // namespace talvok
