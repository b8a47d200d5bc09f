/*
 * Opens and uses UDP sockets that are bound to the loopback address, so the traffic stays on this
 * machine. LoopbackUdp owns one descriptor from construction to destruction and sends through the
 * same free function that callers with a bare descriptor can use.
 */
#include "support/loopback_udp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

namespace test_support {

namespace {

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

}  // namespace

int open_loopback_udp(int& port) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  // Port 0 lets the system choose a free port; getsockname then reads back which one it was.
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("no loopback UDP socket");
  }
  port = ntohs(address.sin_port);
  return fd;
}

bool send_loopback(int fd, int port, std::string_view bytes) {
  const sockaddr_in to = loopback(port);
  return ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
         static_cast<ssize_t>(bytes.size());
}

LoopbackUdp::LoopbackUdp(int peer_port) : peer_port_(peer_port) { fd_ = open_loopback_udp(local_port_); }

LoopbackUdp::~LoopbackUdp() { ::close(fd_); }

bool LoopbackUdp::send(std::string_view bytes) const { return send_loopback(fd_, peer_port_, bytes); }

std::optional<std::string> LoopbackUdp::receive(std::chrono::milliseconds timeout) const {
  pollfd waiting{fd_, POLLIN, 0};
  // A failed or interrupted poll gives nothing as well, just like a timeout.
  if (::poll(&waiting, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
  // Larger than the biggest UDP payload over IPv4 (65507 bytes), so no datagram is cut. An empty
  // datagram returns an empty string, not nothing.
  std::array<char, 65536> buffer{};
  const ssize_t length = ::recv(fd_, buffer.data(), buffer.size(), 0);
  if (length < 0) return std::nullopt;
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace test_support
