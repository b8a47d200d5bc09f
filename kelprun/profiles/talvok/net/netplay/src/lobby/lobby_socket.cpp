// The lobby's requests of the shared socket, served by the transport and the netplay session.
#include "talvok/netplay/lobby_socket.h"

#include "talvok/netplay/lobby_match.h"
#include "talvok/netplay/lobby_poll.h"

namespace talvok {

// An open socket is kept as it is, and the new opening's ports and line figures are then ignored.
bool NetplayLobbySocket::open(const SocketOpening& opening) {
  if (transport_.is_open()) return true;
  return transport_.open_socket(opening.port, opening.peer_host, opening.peer_port, opening.delay_ms,
                                opening.jitter_ms, opening.loss_percent, opening.seed);
}

bool NetplayLobbySocket::send_to(const std::string& host, int port, std::string_view datagram) {
  if (!transport_.is_open()) return false;
  const std::span<const kelprun::u8> bytes(reinterpret_cast<const kelprun::u8*>(datagram.data()), datagram.size());
  return transport_.send_datagram_to(host, port, bytes);
}

// A closed socket gives -1, as if nothing were waiting.
int NetplayLobbySocket::pop_lobby_datagram(char* buffer, std::size_t capacity, std::string& host, int& port) {
  if (!transport_.is_open()) return -1;
  return transport_.pop_lobby_datagram(reinterpret_cast<kelprun::u8*>(buffer), capacity, host, port);
}

bool NetplayLobbySocket::set_peer(const std::string& host, int port) {
  return transport_.is_open() && transport_.set_peer(host, port);
}

// The order matters: match_started starts the session, which reads the slot masks that the state's
// start has just set.
void NetplayLobbySocket::start_from_lobby(bool is_host, long long input_delay, int local_device) {
  netplay_start_from_lobby(state_, is_host, input_delay, fingerprint_);
  transport_.report_resets(false);
  if (match_started) match_started(local_device);
}

// Same order as the two-player start, with the slot in place of the host flag.
void NetplayLobbySocket::start_royale(int slot, long long input_delay, int local_device) {
  netplay_start_royale(state_, slot, input_delay, fingerprint_);
  transport_.report_resets(false);
  if (match_started) match_started(local_device);
}

// The fields are copied whether or not the poll succeeded, so that the error text and the failed
// flag reach the caller along with false.
bool NetplayLobbySocket::lobby_poll(bool ready, RoomHandshake& out) {
  LobbyPoll poll;
  const bool ok = netplay_lobby_poll(state_, line_, ready, poll);
  out.connected = poll.connected;
  out.peer_ready = poll.peer_ready;
  out.go = poll.go;
  out.failed = poll.failed;
  out.ping = poll.ping;
  out.error = poll.error;
  return ok;
}

// Empties the queue of slot datagrams and does nothing with their bytes; the loop ends at the
// first negative size.
void NetplayLobbySocket::pump() {
  if (!transport_.is_open()) return;
  kelprun::u8 buffer[2048];
  int slot = 0;
  while (transport_.pop_slot_datagram(buffer, sizeof buffer, slot) >= 0) {
  }
}

// Links run from 0 to 2, one for each of the three joiners a royale host can have.
bool NetplayLobbySocket::set_link_peer(int link, const std::string& host, int port) {
  if (!transport_.is_open() || link < 0 || link > 2) return false;
  return transport_.set_slot_address(link, host, port);
}

void NetplayLobbySocket::drop_link_peer(int link) { transport_.forget_slot(link); }

// Gives -1 when offline, for a link out of range, or while the link's ping is still negative.
// Otherwise adding 0.5 before the cut rounds to the nearest millisecond: 41.6 becomes 42.
int NetplayLobbySocket::peer_ping_ms(int link) {
  if (!state_.online || link < 0 || link >= static_cast<int>(state_.peers.size())) return -1;
  const double ping = state_.peers[static_cast<std::size_t>(link)].ping_ms;
  return ping < 0 ? -1 : static_cast<int>(ping + 0.5);
}

// The state and the line go together, so the peer is told before the line closes.
void NetplayLobbySocket::leave() { netplay_leave(state_, line_); }

}  // namespace talvok
