// The program's one socket and one thread: datagrams in, the service's replies out.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "talvok/lobby_server/lobby_service.h"
#include "talvok/lobby_server/server_program.h"
#include "talvok/lobby_wire/lobby_message.h"

namespace talvok {

namespace {

volatile sig_atomic_t stop_requested = 0;

void request_stop(int) { stop_requested = 1; }

kelprun::u64 steady_ms() {
  return static_cast<kelprun::u64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count());
}

kelprun::u64 system_random() {
  kelprun::u64 value = 0;
  if (::getrandom(&value, sizeof value, 0) == sizeof value) return value;
  static std::random_device device;
  return static_cast<kelprun::u64>(device()) << 32 | device();
}

int open_socket(const ServerCommandLine& line, sockaddr_in& bound) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(line.listen_port));
  if (::inet_pton(AF_INET, line.listen_address.c_str(), &address.sin_addr) != 1) {
    std::fprintf(stderr, "[lobby-server] not an IPv4 address: %s\n", line.listen_address.c_str());
    return -1;
  }
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  socklen_t length = sizeof bound;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
    std::fprintf(stderr, "[lobby-server] cannot listen on %s:%d: %s\n", line.listen_address.c_str(), line.listen_port,
                 std::strerror(errno));
    ::close(fd);
    return -1;
  }
  return fd;
}

void send_all(int fd, const std::vector<OutDatagram>& out) {
  for (const OutDatagram& datagram : out) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(datagram.to.address);
    to.sin_port = htons(datagram.to.port);
    ::sendto(fd, datagram.bytes.data(), datagram.bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
}

// Reads every waiting datagram; one longer than a lobby datagram may be is dropped whole.
void serve_waiting(int fd, LobbyService& service, std::vector<OutDatagram>& out) {
  std::array<char, LOBBY_DATAGRAM_CAPACITY + 1> buffer{};
  while (true) {
    sockaddr_in from{};
    socklen_t from_length = sizeof from;
    const ssize_t length =
        ::recvfrom(fd, buffer.data(), buffer.size(), MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &from_length);
    if (length < 0) return;
    const UdpEndpoint sender{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
    const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(length), buffer.size());
    out.clear();
    service.handle(sender, std::string_view(buffer.data(), kept), steady_ms(), out);
    send_all(fd, out);
  }
}

}  // namespace

int run_lobby_server(const ServerCommandLine& line) {
  std::optional<LobbyStore> store = line.state_file.empty() ? std::optional(LobbyStore{}) : LobbyStore::open(line.state_file);
  if (!store) {
    std::fprintf(stderr, "[lobby-server] cannot read the state file %s\n", line.state_file.c_str());
    return 1;
  }
  sockaddr_in bound{};
  const int fd = open_socket(line, bound);
  if (fd < 0) return 1;
  struct sigaction action {};
  action.sa_handler = request_stop;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);

  ServiceOptions options;
  options.season = line.season;
  options.random = system_random;
  LobbyService service(*store, options);
  std::array<char, INET_ADDRSTRLEN> text{};
  ::inet_ntop(AF_INET, &bound.sin_addr, text.data(), text.size());
  std::printf("[lobby-server] listening on %s:%u\n", text.data(), static_cast<unsigned>(ntohs(bound.sin_port)));
  std::fflush(stdout);

  std::vector<OutDatagram> out;
  while (stop_requested == 0) {
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, 1000) > 0) serve_waiting(fd, service, out);
  }
  ::close(fd);
  const ServiceCounters& counters = service.counters();
  std::printf("[lobby-server] stopped: %llu requests, %llu replies, %llu ignored, %llu over budget, %llu refused\n",
              static_cast<unsigned long long>(counters.requests), static_cast<unsigned long long>(counters.replies),
              static_cast<unsigned long long>(counters.ignored), static_cast<unsigned long long>(counters.over_budget),
              static_cast<unsigned long long>(counters.errors));
  return store->save() ? 0 : 1;
}

}  // namespace talvok
