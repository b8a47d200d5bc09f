#pragma once

namespace talvok {

// The program's one spectating station: the replay module's relay and live-game calls and the
// overlay's questions reach it; it opens no socket and starts no thread until the first relay
// or watch needs them.
void install_spectating();
// At exit: the station's thread is stopped and joined.
void stop_spectating();

}  // namespace talvok
