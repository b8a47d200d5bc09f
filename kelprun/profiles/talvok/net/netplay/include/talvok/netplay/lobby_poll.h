#pragma once
#include <string>
#include <vector>

#include "talvok/netplay/peer_line.h"
#include "talvok/rollback/netplay_state.h"

// The short handshake before an online match without the lobby server, and in the lobby's
// ready step: roles and fingerprints, ready, go, the host's input delay and the ping.
namespace talvok {

inline constexpr std::size_t kLobbyHelloBytes = 32;

struct LobbyPoll {
  bool connected = false;
  bool peer_ready = false;
  bool go = false;
  bool failed = false;  // the other side left or went silent
  int ping = -1;
  std::string error;
};

std::vector<kelprun::u8> lobby_hello_datagram(const NetplayState& state, bool ready);
// One lobby hello to peer 0 when its address is known.
void send_lobby_hello(NetplayState& state, PeerLine& line, bool ready);
// Once a drawn frame. False: the handshake has ended with `out.error`.
bool netplay_lobby_poll(NetplayState& state, PeerLine& line, bool ready, LobbyPoll& out);

}  // namespace talvok
