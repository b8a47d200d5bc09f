#pragma once

// Local multiplayer and the battle-royale colours joined to the host: the controller's answer
// for the first record, the frame end's work, the assignment screen's and the overlay's
// entries. After the file service started (it reads the full-models switch).
namespace talvok {

void install_local_play();

}  // namespace talvok
