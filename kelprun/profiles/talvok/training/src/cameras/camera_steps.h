#pragma once

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// Reads the follow camera's developer switches and fills the GE's camera hooks and the
// cameras' frame steps (the cutscene audit's frame end, the free camera's switch, the battle
// royale's view lean).
void install_camera_steps(kelprun::GuestMemory& memory);

}  // namespace talvok
