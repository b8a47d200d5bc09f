/*
 * Relays datagrams between two loopback sockets on one background thread. What arrives inside goes
 * out to the destination and teaches the relay the station's address; what arrives outside is
 * passed in, held or recorded as dropped. The station's address and the held queue belong to that
 * thread, so only the hold and stop flags are atomic and only the dropped list is locked.
 */
#include "support/udp_relay.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

#include "support/loopback_udp.h"

namespace test_support {

namespace {

// Bounds how long an idle relay takes to notice a stop or the end of a hold.
constexpr int kPollMs = 5;

// One datagram and its sender, or nothing when none is waiting.
bool receive(int fd, std::array<char, 65536>& buffer, ssize_t& length, sockaddr_in& from) {
  socklen_t from_length = sizeof from;
  length = ::recvfrom(fd, buffer.data(), buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &from_length);
  return length >= 0;
}

}  // namespace

UdpRelay::UdpRelay(int destination_port) : destination_port_(destination_port) {
  inside_fd_ = open_loopback_udp(inside_port_);
  try {
    // The destructor does not run when a constructor throws, so the first socket is closed by
    // hand.
    outside_fd_ = open_loopback_udp(outside_port_);
  } catch (...) {
    ::close(inside_fd_);
    throw;
  }
  // Started last, since the thread uses both sockets at once.
  thread_ = std::thread([this] { run(); });
}

UdpRelay::~UdpRelay() {
  stop_ = true;
  // The thread must have ended before its sockets are closed.
  thread_.join();
  ::close(inside_fd_);
  ::close(outside_fd_);
}

std::vector<UdpRelay::Dropped> UdpRelay::dropped() const {
  std::lock_guard lock(dropped_lock_);
  return dropped_;
}

void UdpRelay::run() {
  while (!stop_) {
    std::array<pollfd, 2> waiting{{{inside_fd_, POLLIN, 0}, {outside_fd_, POLLIN, 0}}};
    // Held datagrams go in before new ones are read, which keeps their order. The queue fills only
    // once the station is known, so its address is valid here.
    if (!holding_ && !held_.empty()) {
      for (const std::string& bytes : held_) pass_in(bytes);
      held_.clear();
    }
    if (::poll(waiting.data(), waiting.size(), kPollMs) <= 0) continue;
    if (waiting[0].revents & POLLIN) forward_out();
    if (waiting[1].revents & POLLIN) forward_in();
  }
}

void UdpRelay::pass_in(const std::string& bytes) {
  ::sendto(inside_fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&station_), sizeof station_);
}

void UdpRelay::forward_out() {
  std::array<char, 65536> buffer;
  ssize_t length = 0;
  sockaddr_in from{};
  // Drains the socket until a read would block, as one wake-up may stand for several datagrams.
  while (receive(inside_fd_, buffer, length, from)) {
    station_ = from;
    station_known_ = true;
    send_loopback(outside_fd_, destination_port_, {buffer.data(), static_cast<std::size_t>(length)});
  }
}

void UdpRelay::forward_in() {
  std::array<char, 65536> buffer;
  ssize_t length = 0;
  sockaddr_in from{};
  while (receive(outside_fd_, buffer, length, from)) {
    std::string bytes(buffer.data(), static_cast<std::size_t>(length));
    const bool from_destination =
        from.sin_addr.s_addr == htonl(INADDR_LOOPBACK) && ntohs(from.sin_port) == destination_port_;
    if (from_destination && station_known_) {
      // A hold may end between the flush in run() and this point; while older datagrams still
      // wait, new ones queue behind them.
      if (holding_ || !held_.empty()) {
        held_.push_back(std::move(bytes));
      } else {
        pass_in(bytes);
      }
      continue;
    }
    std::lock_guard lock(dropped_lock_);
    if (dropped_.size() < kDroppedKept) dropped_.push_back({ntohs(from.sin_port), std::move(bytes)});
  }
}

}  // namespace test_support
