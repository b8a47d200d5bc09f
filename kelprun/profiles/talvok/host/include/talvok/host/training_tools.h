#pragma once
#include "talvok/host/host_present.h"
#include "talvok/host/host_screens.h"

// The training tools of a training battle, once a presented frame: function keys for the
// recorder, frame data, time scale, pause, single frames and position reset; clicks on the
// training overlay; the right stick's panel while the game's pause menu is up; and the pause
// loop that holds the game until one frame is stepped or it is resumed.
namespace talvok {

void training_tools_frame(const ScreenOpening& opening, const PresentScreens::RePresent& re_present);

// The developer's F1 menu.
void run_training_menu(const ScreenOpening& opening);

}  // namespace talvok
