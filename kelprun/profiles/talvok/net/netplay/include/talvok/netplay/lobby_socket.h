#pragma once
#include <functional>

#include "talvok/lobby/lobby_system.h"
#include "talvok/netplay/peer_line.h"
#include "talvok/rollback/netplay_state.h"
#include "talvok/transport/udp_transport.h"

// The lobby's shared socket: the netplay transport and the session that the lobby starts on it.
namespace talvok {

class NetplayLobbySocket final : public LobbySocket {
 public:
  // `fingerprint` is this build's, which the room handshake compares with the peer's.
  NetplayLobbySocket(NetplayState& state, UdpTransport& transport, kelprun::u64 fingerprint)
      : state_(state), transport_(transport), line_(transport), fingerprint_(fingerprint) {}

  bool open(const SocketOpening& opening) override;
  bool is_open() const override { return transport_.is_open(); }
  void ignore_resets() override { transport_.report_resets(false); }
  bool send_to(const std::string& host, int port, std::string_view datagram) override;
  int pop_lobby_datagram(char* buffer, std::size_t capacity, std::string& host, int& port) override;
  int local_port() const override { return transport_.local_port(); }
  bool set_peer(const std::string& host, int port) override;
  void start_from_lobby(bool is_host, long long input_delay, int local_device) override;
  void start_royale(int slot, long long input_delay, int local_device) override;
  bool lobby_poll(bool ready, RoomHandshake& out) override;
  long long ms_since_peer_heard() override { return transport_.ms_since_slot_heard(0); }
  long long ms_since_link_heard(int link) override { return transport_.ms_since_slot_heard(link); }
  void pump() override;
  bool set_link_peer(int link, const std::string& host, int port) override;
  void drop_link_peer(int link) override;
  int peer_ping_ms(int link) override;
  long long input_delay() const override { return state_.input_delay; }
  void leave() override;

  // The program's own steps once a match is set up (1-v-1 or battle royale): this copy's
  // players on the local device and the session that plays the match. Empty in tests.
  std::function<void(int local_device)> match_started;

 private:
  NetplayState& state_;
  UdpTransport& transport_;
  TransportLine line_;
  kelprun::u64 fingerprint_;
};

}  // namespace talvok
