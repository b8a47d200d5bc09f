#pragma once
#include "kelprun/types.h"
#include "talvok/live_switches/feature_hooks.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// The frame end's frame data step: follows the panel's switch (a change clears the meter and
// sets its rate to 1), then, while the panel is on over a training battle or a watched game,
// the frame meter and the dummy's status.
void frame_data_step(const kelprun::GuestMemory& memory, kelprun::u64 frame, bool panel_on, bool sixty_hz);

// What the frame data panel shows of the meter and the status.
FrameDataReadout frame_data_readout();

}  // namespace talvok
