#pragma once

namespace talvok {
class SpectateState;
struct LobbySystem;

// Fills the lobby's spectating hooks with the station's calls: the published match's set score,
// end and break-off, the online screens' live list and watching, the watched match's sides and
// the exit.
void link_lobby(SpectateState& station, LobbySystem& lobby);

}  // namespace talvok
