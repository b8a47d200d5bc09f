/*
 * Ties the lobby nudge to the client and the transport, which are captured by reference and must
 * outlive it.
 */
#include "talvok/netplay/lobby_nudge.h"

namespace talvok {

LobbyNudge lobby_nudge(LobbyClient& client, UdpTransport& transport) {
  LobbyNudge nudge;
  nudge.reregister = [&client] { client.lobby_register_now(); };
  nudge.ms_since_heard = [&transport] { return transport.ms_since_lobby_heard(); };
  return nudge;
}

}  // namespace talvok
