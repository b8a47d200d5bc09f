#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace test_support {

// A UDP socket bound on 127.0.0.1 at a free port, which it writes to `port`; throws when the
// machine gives none. The caller closes it.
int open_loopback_udp(int& port);
// One datagram to a loopback port; true when it was sent whole.
bool send_loopback(int fd, int port, std::string_view bytes);

// A UDP socket on 127.0.0.1 (any free port) that talks to one loopback port: the scripted
// clients of the network tests. Every receive waits at most its timeout.
class LoopbackUdp {
 public:
  explicit LoopbackUdp(int peer_port);
  ~LoopbackUdp();
  LoopbackUdp(const LoopbackUdp&) = delete;
  LoopbackUdp& operator=(const LoopbackUdp&) = delete;

  int local_port() const { return local_port_; }
  int fd() const { return fd_; }
  bool send(std::string_view bytes) const;
  // The next datagram, or nothing when none came within the timeout.
  std::optional<std::string> receive(std::chrono::milliseconds timeout) const;

 private:
  int fd_ = -1;
  int peer_port_ = 0;
  int local_port_ = 0;
};

}  // namespace test_support
