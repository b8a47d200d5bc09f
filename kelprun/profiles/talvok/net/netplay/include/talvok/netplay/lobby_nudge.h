#pragma once
#include "talvok/lobby/lobby_client.h"
#include "talvok/netplay/lobby_match.h"
#include "talvok/transport/udp_transport.h"

// A lobby match's end checks reach the lobby client on the shared socket: a new registration
// with the lobby server, and how long ago the server last answered on that socket.
namespace talvok {

LobbyNudge lobby_nudge(LobbyClient& client, UdpTransport& transport);

}  // namespace talvok
