/*
 * Carries the air's datagrams between copies on one machine as UDP over the loopback address.
 * Station n owns port base + n, so a station number is all the address a sender needs.
 * open_loopback_link binds the port and hands the socket to a LoopbackLink, which closes it when
 * destroyed. Receiving does not block and drops strangers' datagrams; wait is the blocking half,
 * so a caller that wants to sleep for traffic waits first and then receives.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "talvok/adhoc/air_config.h"
#include "talvok/adhoc/air_link.h"

namespace talvok {

using kelprun::u16;
using kelprun::u8;

namespace {

sockaddr_in loopback_address(u16 port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// The air never leaves this machine: the socket is bound to the loopback address and takes
// datagrams only from the loopback address and the air's sixteen ports.
class LoopbackLink final : public AirLink {
 public:
  LoopbackLink(int socket, u16 base) : socket_(socket), base_(base) {}
  ~LoopbackLink() override { ::close(socket_); }

  void send(u8 station, std::span<const u8> bytes) override {
    const sockaddr_in to = loopback_address(static_cast<u16>(base_ + station));
    ::sendto(socket_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }

  bool receive(std::vector<u8>& bytes) override {
    for (;;) {
      // Sized anew each round, since the caller's vector may still be cut down to the last
      // datagram.
      bytes.resize(2048);
      sockaddr_in from{};
      socklen_t length = sizeof from;
      // MSG_TRUNC returns a datagram's full length even when the buffer holds less: one of 3000
      // bytes gives 3000, fails the size test below and is dropped, not passed on cut short.
      const ssize_t got = ::recvfrom(socket_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_TRUNC,
                                     reinterpret_cast<sockaddr*>(&from), &length);
      if (got < 0) return false;
      const u16 port = ntohs(from.sin_port);
      const bool ours = from.sin_addr.s_addr == htonl(INADDR_LOOPBACK) && port >= base_ &&
                        port < base_ + kAirStations && static_cast<std::size_t>(got) <= bytes.size();
      if (!ours) {
        foreign += 1;
        continue;
      }
      bytes.resize(static_cast<std::size_t>(got));
      return true;
    }
  }

  void wait(int milliseconds) override {
    pollfd entry{socket_, POLLIN, 0};
    ::poll(&entry, 1, milliseconds);
  }

 private:
  int socket_;
  u16 base_;
};

}  // namespace

std::unique_ptr<AirLink> open_loopback_link(u16 base_port, u8 station) {
  const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return nullptr;
  const sockaddr_in address = loopback_address(static_cast<u16>(base_port + station));
  if (::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    std::printf("[adhoc] port %u is taken: %s\n", base_port + station, std::strerror(errno));
    ::close(s);
    return nullptr;
  }
  return std::make_unique<LoopbackLink>(s, base_port);
}

}  // namespace talvok
