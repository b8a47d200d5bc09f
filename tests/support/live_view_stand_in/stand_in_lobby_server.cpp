/*
 * Runs a watch hub behind a real UDP socket, with a seeded generator deciding what is lost,
 * repeated or late. One thread does the socket work: each round it reads what has arrived, passes
 * it to the hub, lets the hub forward, and sends the replies through emit and the delay queue. The
 * query methods run on the caller's thread and share the state with that loop under lock_.
 */
#include "support/live_view_stand_in/stand_in_lobby_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "support/loopback_udp.h"
#include "talvok/lobby_server/watch_hub.h"
#include "talvok/lobby_wire/lobby_message.h"
#include "talvok/lobby_wire/spectate_datagram.h"

namespace test_support {

using talvok::OutDatagram;
using talvok::UdpEndpoint;

namespace {

// Steady, so a change of the wall clock cannot release or hold back delayed datagrams.
std::uint64_t clock_ms() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

struct Delayed {
  std::uint64_t due = 0;
  OutDatagram datagram;
};

}  // namespace

struct StandInLobbyServer::State {
  StandInLine line;
  std::mt19937_64 random;
  talvok::WatchHub hub;
  std::map<std::string, int> kinds;
  std::vector<Delayed> delayed;
  int fd = -1;

  // A percentage of 0 draws no number, so a fault that is switched off leaves the random sequence
  // for the others unchanged.
  bool roll(int percent) { return percent > 0 && static_cast<int>(random() % 100) < percent; }

  void send_now(const OutDatagram& datagram) const {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The hub's endpoints are in host byte order; the loop converts the other way on receipt.
    address.sin_addr.s_addr = htonl(datagram.to.address);
    address.sin_port = htons(datagram.to.port);
    ::sendto(fd, datagram.bytes.data(), datagram.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address),
             sizeof address);
  }

  // Through the line: dropped, repeated, or held back so that later datagrams overtake it.
  void emit(const OutDatagram& datagram) {
    if (roll(line.drop_percent)) return;
    const int copies = roll(line.repeat_percent) ? 2 : 1;
    for (int n = 0; n < copies; ++n) {
      // Drawn per copy, so a repeated datagram may go out once now and once later.
      const std::uint64_t wait = line.max_delay_ms > 0 ? random() % (line.max_delay_ms + 1) : 0;
      if (wait == 0) {
        send_now(datagram);
      } else {
        delayed.push_back({clock_ms() + wait, datagram});
      }
    }
  }

  void flush_delayed() {
    const std::uint64_t now = clock_ms();
    // Moves the due datagrams behind the waiting ones and keeps the order within both groups.
    // Those due in the same round therefore leave in the order they were queued, not by due time.
    auto due = std::stable_partition(delayed.begin(), delayed.end(), [now](const Delayed& d) { return d.due > now; });
    for (auto it = due; it != delayed.end(); ++it) send_now(it->datagram);
    delayed.erase(due, delayed.end());
  }

  void take(const UdpEndpoint& from, std::string_view datagram, std::vector<OutDatagram>& out) {
    talvok::LobbyMessage message;
    if (datagram.starts_with(talvok::SPECTATE_MAGIC)) {
      hub.take_datagram(from, datagram, clock_ms(), out);
    } else if (talvok::parse_lobby_message(datagram.data(), datagram.size(), message)) {
      // Counted before the hub is asked, so kinds it does not serve are counted too.
      ++kinds[message.kind];
      if (talvok::WatchHub::serves_kind(message.kind)) hub.take_message(from, message, clock_ms(), out);
    }
  }
};

StandInLobbyServer::StandInLobbyServer(StandInLine line) : state_(std::make_unique<State>()) {
  state_->line = line;
  state_->random.seed(line.seed);
  fd_ = test_support::open_loopback_udp(port_);
  // Without this the inner receive loop would block on an empty socket while holding the lock.
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL, 0) | O_NONBLOCK);
  state_->fd = fd_;
  // Started last, because the loop uses the descriptor and the state at once.
  thread_ = std::thread([this] { loop(); });
}

StandInLobbyServer::~StandInLobbyServer() {
  stop_ = true;
  // Joined before the close, so the loop never uses a closed descriptor. Datagrams still delayed
  // are discarded.
  thread_.join();
  ::close(fd_);
}

void StandInLobbyServer::loop() {
  char buffer[talvok::LOBBY_DATAGRAM_CAPACITY];
  std::vector<OutDatagram> out;
  while (!stop_) {
    // The wait of at most 1 ms is outside the lock; it lets queries in and brings the loop round
    // for delayed datagrams and stop_ even when nothing arrives.
    pollfd readable{fd_, POLLIN, 0};
    ::poll(&readable, 1, 1);
    std::lock_guard held(lock_);
    out.clear();
    while (true) {
      sockaddr_in from{};
      socklen_t from_length = sizeof from;
      const ssize_t got = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_length);
      if (got <= 0) break;
      if (state_->roll(state_->line.drop_percent)) continue;
      const UdpEndpoint sender{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
      state_->take(sender, std::string_view(buffer, static_cast<std::size_t>(got)), out);
    }
    state_->hub.forward(clock_ms(), out);
    for (const OutDatagram& datagram : out) state_->emit(datagram);
    state_->flush_delayed();
  }
}

int StandInLobbyServer::messages_of_kind(const std::string& kind) {
  std::lock_guard held(lock_);
  // A kind not seen yet gets an entry of 0.
  return state_->kinds[kind];
}

int StandInLobbyServer::watchers_of(const std::string& match_id) {
  std::lock_guard held(lock_);
  return state_->hub.watchers_of(match_id);
}

int StandInLobbyServer::newest_game(const std::string& match_id) {
  std::lock_guard held(lock_);
  return state_->hub.newest_game(match_id);
}

}  // namespace test_support
