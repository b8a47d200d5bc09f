#pragma once

namespace talvok {
class SpectateState;

// Fills the replay module's relay and live-game links with the station's calls.
void link_replay_module(SpectateState& station);

}  // namespace talvok
