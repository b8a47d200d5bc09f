// Bytes as the datagrams of one peer (a length byte, then that many bytes times 8, each sent
// from the peer's socket over loopback): the queues keep their limits, and every datagram
// taken came from the known peer, slot 0.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "talvok/transport/udp_transport.h"

namespace {

struct Peer {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  int port = 0;
  Peer() {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    socklen_t length = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    port = ntohs(local.sin_port);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Peer peer;
  static std::ostringstream log;
  static talvok::UdpTransport transport({}, &log);
  if (!transport.is_open()) transport.open_socket(0, "127.0.0.1", peer.port, 0, 0, 0, 1);
  log.str({});
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(static_cast<std::uint16_t>(transport.local_port()));
  std::size_t at = 0;
  while (at < size) {
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(data[at]) * 8, size - at - 1);
    sendto(peer.fd, data + at + 1, length, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    at += 1 + length;
  }
  transport.receive_pump();
  if (transport.netplay_queued() > talvok::kNetplayQueueLimit || transport.lobby_queued() > talvok::kLobbyQueueLimit) {
    std::abort();
  }
  kelprun::u8 buffer[talvok::kDatagramBuffer];
  int slot = -1;
  while (transport.pop_slot_datagram(buffer, sizeof buffer, slot) >= 0) {
    if (slot != 0) std::abort();
  }
  std::string host;
  int port = 0;
  while (transport.pop_lobby_datagram(buffer, sizeof buffer, host, port) >= 0) {
    if (port != peer.port) std::abort();
  }
  return 0;
}
