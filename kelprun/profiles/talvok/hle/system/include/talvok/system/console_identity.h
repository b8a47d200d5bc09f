#pragma once
#include <array>
#include <string>

#include "kelprun/types.h"

namespace talvok {

using ConsoleMac = std::array<kelprun::u8, 6>;
using ConsolePsid = std::array<kelprun::u8, 16>;

// Station n of the ad hoc air is the console 02:00:00:00:00:(n+1) owned by "Player n+1": a
// locally administered MAC, one a station; with the air off the console is station 0.
ConsoleMac console_mac(kelprun::u8 station);
std::string console_nickname(kelprun::u8 station);
// The console's OpenPSID: the first 16 bytes of SHA-256 over a fixed label and its MAC, so
// each station has its own and keeps it from run to run.
ConsolePsid console_open_psid(kelprun::u8 station);

}  // namespace talvok
