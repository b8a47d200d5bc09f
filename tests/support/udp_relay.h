#pragma once
#include <netinet/in.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// A home router in front of one loopback station, for the NAT tests. The station sends to the
// inside port as if it were the far end; the router forwards that traffic from an outside port
// of its own to the one destination (so the destination sees the station at the outside port,
// while whatever the station sends elsewhere leaves from its own port), and lets in at the
// outside port only datagrams from that destination's address and port. Everything else sent
// to the outside port is dropped and kept for the test to look at.
class UdpRelay {
 public:
  struct Dropped {
    int from_port = 0;
    std::string bytes;
  };
  static constexpr std::size_t kDroppedKept = 64;

  explicit UdpRelay(int destination_port);
  ~UdpRelay();
  UdpRelay(const UdpRelay&) = delete;
  UdpRelay& operator=(const UdpRelay&) = delete;

  int inside_port() const { return inside_port_; }
  int outside_port() const { return outside_port_; }
  // The first datagrams that were not let in, oldest first.
  std::vector<Dropped> dropped() const;
  // While on, the destination's datagrams wait; once off, they go in, in the order they came.
  void hold_replies(bool on) { holding_ = on; }

 private:
  void run();
  void forward_out();
  void forward_in();
  void pass_in(const std::string& bytes);

  int destination_port_;
  int inside_fd_ = -1;
  int outside_fd_ = -1;
  int inside_port_ = 0;
  int outside_port_ = 0;
  // The station's address, learned from its first datagram: the relay thread's alone.
  sockaddr_in station_{};
  bool station_known_ = false;
  std::vector<std::string> held_;
  std::atomic<bool> holding_{false};
  mutable std::mutex dropped_lock_;
  std::vector<Dropped> dropped_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace test_support
