// The spectate socket, the lobby server's address and the thread's loop.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <iostream>

#include "talvok/live_view/live_view_state.h"

namespace talvok {

namespace {

// Bounds one pass, so a steady stream of datagrams cannot keep the thread from relay_step and
// watch_step.
constexpr int DATAGRAMS_PER_PASS = 64;
constexpr auto IDLE_SLEEP = std::chrono::milliseconds(20);

}  // namespace

// The defaults for a real machine. Time comes from the steady clock, so changes to the wall clock
// do not disturb the timers.
SpectateSystem machine_spectate_system() {
  SpectateSystem system;
  system.steady_ns = [] {
    return static_cast<kelprun::i64>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
  };
  // Without a replacement that supplies an address, start_locked fails and neither relaying nor
  // joining begins.
  system.lobby_server_address = [](std::string&, kelprun::u16&) { return false; };
  system.build_fingerprint = [] { return kelprun::u64{0}; };
  system.log = [](const std::string& line) { std::cout << line << std::endl; };
  return system;
}

SpectateState::SpectateState(SpectateSystem system) : system_(std::move(system)) {}

SpectateState::~SpectateState() {
  // The thread must be joined before the close, because its loop polls and reads this descriptor.
  stop_thread();
  if (socket_ >= 0) ::close(socket_);
}

void SpectateState::stop_thread() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

// Stamps are nanoseconds, intervals milliseconds. A zero stamp is always due, which other methods
// use to force a send on the next pass.
bool SpectateState::due(kelprun::i64 stamp, kelprun::i64 ms) const {
  return stamp == 0 || now() - stamp >= ms * 1'000'000;
}

void SpectateState::log(const std::string& line) const {
  if (system_.log) system_.log(line);
}

// Returns the port in host byte order, or 0 when there is no socket or the query fails.
int SpectateState::local_port() const {
  const int fd = socket_;
  if (fd < 0) return 0;
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  return ntohs(local.sin_port);
}

bool SpectateState::spectate_start() {
  std::lock_guard held(lock_);
  return start_locked();
}

// The caller holds lock_. It can be called repeatedly: a failed address lookup keeps the socket,
// and the next call tries again. The thread is started at most once.
bool SpectateState::start_locked() {
  if (!open_socket_locked() || !learn_server_locked()) return false;
  if (thread_started_) return true;
  thread_started_ = true;
  our_fingerprint_ = system_.build_fingerprint ? system_.build_fingerprint() : 0;
  // With run_thread off no thread is made, and the passes have to be driven through run_pass.
  if (system_.run_thread) thread_ = std::thread([this] { receive_loop(); });
  return true;
}

// The port-unreachable reports of an unconnected socket stay off without IP_RECVERR, so no
// reset control is needed for an unreachable server to leave reads alone.
bool SpectateState::open_socket_locked() {
  if (socket_ >= 0) return true;
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  // Port 0 lets the system pick a free one.
  local.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    ::close(fd);
    return false;
  }
  // Reads must not block, since read_waiting_datagrams goes on until the socket has nothing left.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
  socket_ = fd;
  return true;
}

bool SpectateState::learn_server_locked() {
  if (server_known_) return true;
  std::string host;
  kelprun::u16 port = 0;
  if (!system_.lobby_server_address || !system_.lobby_server_address(host, port)) return false;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
  // Already in network byte order and kept that way, whereas server_port_ stays in host order and
  // is converted where it is used.
  server_ip_ = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  server_port_ = port;
  server_known_ = true;
  return true;
}

// The result of the send is not looked at; for the periodic senders a failed send is like a lost
// datagram, and their timers repeat it.
void SpectateState::send_server_bytes(std::string_view bytes) {
  if (socket_ < 0 || !server_known_) return;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = server_ip_;
  to.sin_port = htons(server_port_);
  ::sendto(socket_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void SpectateState::receive_loop() {
  while (!stop_) run_pass(4);
}

// Sends what is due under the lock, then waits up to wait_ms for input with the lock released, so
// calls from other threads are not held up by the poll.
void SpectateState::run_pass(int wait_ms) {
  {
    std::lock_guard held(lock_);
    if (socket_ >= 0) {
      relay_step();
      watch_step();
      if (list_wanted_ && due(list_requested_at_, 2000)) {
        send_server_message("LIVE_LIST", {});
        list_requested_at_ = now();
      }
    }
  }
  if (socket_ < 0) {
    // There is nothing to poll without a socket, so a sleep keeps the loop from spinning.
    std::this_thread::sleep_for(IDLE_SLEEP);
    return;
  }
  pollfd readable{socket_, POLLIN, 0};
  if (::poll(&readable, 1, wait_ms) <= 0 || !(readable.revents & POLLIN)) return;
  read_waiting_datagrams();
}

void SpectateState::read_waiting_datagrams() {
  char buffer[SPECTATE_DATAGRAM_CAPACITY];
  for (int n = 0; n < DATAGRAMS_PER_PASS; ++n) {
    sockaddr_in from{};
    socklen_t from_length = sizeof from;
    const ssize_t got = ::recvfrom(socket_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_length);
    // Ends the pass when the socket is drained or fails; an empty datagram ends it too.
    if (got <= 0) return;
    // Taken anew for each datagram, so other callers can get in between two of them.
    std::lock_guard held(lock_);
    // Both address and port must match the server's. A dropped datagram still counts towards the
    // limit of the pass.
    if (from.sin_addr.s_addr != server_ip_ || ntohs(from.sin_port) != server_port_) continue;
    handle_from_server(std::string_view(buffer, static_cast<std::size_t>(got)));
  }
}

// Feeds in a datagram without the socket, along the same path but with no check of the sender.
void SpectateState::receive_from_server(std::string_view datagram) {
  std::lock_guard held(lock_);
  handle_from_server(datagram);
}

void SpectateState::handle_from_server(std::string_view datagram) {
  // The magic separates binary spectate datagrams from lobby text messages, which share the
  // socket.
  if (datagram.size() >= 4 && datagram.substr(0, 4) == SPECTATE_MAGIC) {
    spectate_datagram(datagram);
    return;
  }
  LobbyMessage message;
  if (parse_lobby_message(datagram.data(), datagram.size(), message)) spectate_message(message);
}

}  // namespace talvok
