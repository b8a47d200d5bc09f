#pragma once
#include "talvok/lobby/lobby_client.h"

namespace talvok {

// The program's lobby client, on the program's netplay link and LAN socket; made on first use.
LobbyClient& program_lobby();

}  // namespace talvok
