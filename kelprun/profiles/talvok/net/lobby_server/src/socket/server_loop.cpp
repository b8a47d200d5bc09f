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
#include "talvok/lobby_server/lobby_store.h"
#include "talvok/lobby_server/server_program.h"
#include "talvok/lobby_wire/lobby_message.h"

namespace talvok {

namespace {

// Written by the signal handler and read by the loop: of this type, a handler may set it at any
// moment.
volatile sig_atomic_t stop_requested = 0;

// Only sets the flag; the loop sees it before its next round, and the saving happens outside the
// handler.
void request_stop(int) { stop_requested = 1; }

// The steady clock does not jump when the system's time is set, so ages and time limits measured
// with it hold.
kelprun::u64 steady_ms() {
  return static_cast<kelprun::u64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count());
}

// Falls back to the library's device when the system call fails or gives fewer than 8 bytes; two
// draws then fill the high and the low half.
kelprun::u64 system_random() {
  kelprun::u64 value = 0;
  if (::getrandom(&value, sizeof value, 0) == sizeof value) return value;
  static std::random_device device;
  return static_cast<kelprun::u64>(device()) << 32 | device();
}

// The longest wait for datagrams: while watchers are sent games a pass comes at least this
// often, so that their ticks leave soon after the relay's.
constexpr int FORWARDING_WAIT_MS = 2;
// With nobody being sent games, the service's own pass still comes about this often on a quiet
// socket.
constexpr int IDLE_WAIT_MS = 100;

// Datagrams are taken and sent in batches: one system call for up to this many.
constexpr std::size_t BATCH = 16;

void send_all(int fd, const std::vector<OutDatagram>& out);

// Datagrams for this server's socket go out together; those for another server's players go
// through the link.
void deliver(int fd, std::vector<OutDatagram>& out, ServerLink* link) {
  if (link != nullptr) {
    for (const OutDatagram& datagram : out) {
      if (!datagram.via.empty()) link->send_via(datagram);
    }
    // Those handed to the link are taken out, or the socket would send them as well.
    std::erase_if(out, [](const OutDatagram& datagram) { return !datagram.via.empty(); });
  }
  send_all(fd, out);
}

void send_all(int fd, const std::vector<OutDatagram>& out) {
  // The headers point into the other two arrays, so all three have to live until the send returns.
  // 40 datagrams go as batches of 16, 16 and 8.
  std::array<sockaddr_in, BATCH> addresses{};
  std::array<iovec, BATCH> pieces{};
  std::array<mmsghdr, BATCH> headers{};
  for (std::size_t first = 0; first < out.size(); first += BATCH) {
    const std::size_t count = std::min(BATCH, out.size() - first);
    for (std::size_t i = 0; i < count; ++i) {
      const OutDatagram& datagram = out[first + i];
      addresses[i] = sockaddr_in{};
      addresses[i].sin_family = AF_INET;
      addresses[i].sin_addr.s_addr = htonl(datagram.to.address);
      addresses[i].sin_port = htons(datagram.to.port);
      // The system's struct has no const pointer; sending only reads the bytes.
      pieces[i] = iovec{const_cast<char*>(datagram.bytes.data()), datagram.bytes.size()};
      headers[i] = mmsghdr{};
      headers[i].msg_hdr.msg_name = &addresses[i];
      headers[i].msg_hdr.msg_namelen = sizeof addresses[i];
      headers[i].msg_hdr.msg_iov = &pieces[i];
      headers[i].msg_hdr.msg_iovlen = 1;
    }
    // A datagram the socket refuses is lost like any other; the clients repeat their requests.
    std::size_t sent = 0;
    // The call may take only part of the batch, so the next one starts after those already sent.
    while (sent < count) {
      const int done = ::sendmmsg(fd, headers.data() + sent, static_cast<unsigned>(count - sent), 0);
      if (done <= 0) break;
      sent += static_cast<std::size_t>(done);
    }
  }
}

// The extra byte tells a datagram of exactly the allowed length from a longer one, which then
// fills the slot.
constexpr std::size_t SLOT = LOBBY_DATAGRAM_CAPACITY + 1;

// The receiving side's buffers, made once for the whole run.
struct ReceiveBatch {
  // One block cut into BATCH slots of SLOT bytes: datagram i starts at i * SLOT.
  std::vector<char> buffers = std::vector<char>(BATCH * SLOT);
  std::array<sockaddr_in, BATCH> senders{};
  std::array<iovec, BATCH> pieces{};
  std::array<mmsghdr, BATCH> headers{};
};

// Batches read before the server's pass comes again, however many datagrams wait.
constexpr int BATCHES_PER_PASS = 64;

// Reads the waiting datagrams; one longer than a lobby datagram may be is dropped whole.
void serve_waiting(int fd, LobbyService& service, ServerLink* link, ReceiveBatch& batch, std::vector<OutDatagram>& out) {
  auto& [buffers, senders, pieces, headers] = batch;
  // At most 64 * 16 = 1024 datagrams are read before returning, so a busy socket cannot hold up
  // the service's pass.
  for (int round = 0; round < BATCHES_PER_PASS; ++round) {
    for (std::size_t i = 0; i < BATCH; ++i) {
      pieces[i] = iovec{buffers.data() + i * SLOT, SLOT};
      // Set up afresh each round, because receiving overwrites the name length, the flags and the
      // message length.
      headers[i] = mmsghdr{};
      headers[i].msg_hdr.msg_name = &senders[i];
      headers[i].msg_hdr.msg_namelen = sizeof senders[i];
      headers[i].msg_hdr.msg_iov = &pieces[i];
      headers[i].msg_hdr.msg_iovlen = 1;
    }
    // Takes what is there without waiting; an empty socket gives -1, which ends the reading.
    const int received = ::recvmmsg(fd, headers.data(), BATCH, MSG_DONTWAIT, nullptr);
    if (received <= 0) return;
    out.clear();
    const kelprun::u64 now = steady_ms();
    for (int i = 0; i < received; ++i) {
      const mmsghdr& header = headers[static_cast<std::size_t>(i)];
      // A truncated datagram was longer than any lobby datagram may be: it is dropped.
      const std::size_t length = (header.msg_hdr.msg_flags & MSG_TRUNC) != 0 ? SLOT : header.msg_len;
      // Addresses and ports are kept in host byte order inside the program and turned back in
      // send_all.
      const UdpEndpoint sender{ntohl(senders[static_cast<std::size_t>(i)].sin_addr.s_addr),
                               ntohs(senders[static_cast<std::size_t>(i)].sin_port)};
      // The view points into the slot, which the next round overwrites. Replies to the whole batch
      // gather in the list and leave together after this loop.
      service.handle(sender, std::string_view(buffers.data() + static_cast<std::size_t>(i) * SLOT, length), now, out);
    }
    deliver(fd, out, link);
  }
}

}  // namespace

// The object takes over the descriptor and closes it when destroyed.
UdpLobbyServer::UdpLobbyServer(int fd, std::string bound_text, int bound_port)
    : fd_(fd), bound_text_(std::move(bound_text)), bound_port_(bound_port) {}

UdpLobbyServer::~UdpLobbyServer() { ::close(fd_); }

// Gives null when the address is not IPv4 or the socket cannot be made or bound; the descriptor is
// closed if binding fails.
std::unique_ptr<UdpLobbyServer> UdpLobbyServer::bind(const std::string& address_text, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::inet_pton(AF_INET, address_text.c_str(), &address.sin_addr) != 1) {
    std::fprintf(stderr, "[lobby-server] not an IPv4 address: %s\n", address_text.c_str());
    return nullptr;
  }
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  // The address is read back from the socket, since asking for port 0 lets the system choose a
  // free one.
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
    std::fprintf(stderr, "[lobby-server] cannot listen on %s:%d: %s\n", address_text.c_str(), port, std::strerror(errno));
    ::close(fd);
    return nullptr;
  }
  std::array<char, INET_ADDRSTRLEN> text{};
  ::inet_ntop(AF_INET, &bound.sin_addr, text.data(), text.size());
  const int bound_port = ntohs(bound.sin_port);
  return std::unique_ptr<UdpLobbyServer>(
      new UdpLobbyServer(fd, std::string(text.data()) + ":" + std::to_string(bound_port), bound_port));
}

std::string UdpLobbyServer::bound_text() const { return bound_text_; }
int UdpLobbyServer::bound_port() const { return bound_port_; }

// Each round waits, answers what came in, then runs the service's pass, which happens even when
// the wait timed out or a signal cut it short.
void UdpLobbyServer::serve(LobbyService& service, ServerLink* link, const std::function<bool()>& stop) {
  std::vector<OutDatagram> out;
  auto batch = std::make_unique<ReceiveBatch>();
  while (!stop()) {
    // Without a link the second descriptor is -1, which poll skips. The link's descriptor only
    // ends the wait; what it brings is taken further down in every round.
    std::array<pollfd, 2> waiting{pollfd{fd_, POLLIN, 0}, pollfd{link != nullptr ? link->wake_fd() : -1, POLLIN, 0}};
    if (::poll(waiting.data(), waiting.size(), service.forwarding() ? FORWARDING_WAIT_MS : IDLE_WAIT_MS) > 0 &&
        (waiting[0].revents & POLLIN) != 0) {
      serve_waiting(fd_, service, link, *batch, out);
    }
    // The last batch of replies may still be in the list after being sent; without this it would
    // go out twice.
    out.clear();
    service.pass(steady_ms(), out);
    // Datagrams from the link join those of the pass, so one delivery sends both.
    if (link != nullptr) link->take_handed(out);
    deliver(fd_, out, link);
  }
}

std::string new_server_id() {
  // 16 hexadecimal digits, padded with zeros, and the closing null.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(system_random()));
  return text;
}

// With no state file named, the players live in memory only. Null means that the file could not be
// read, so the server does not start over it with an empty store.
std::unique_ptr<PlayerStore> open_file_store(const ServerCommandLine& line) {
  if (line.state_file.empty()) return std::make_unique<LobbyStore>();
  std::optional<LobbyStore> store = LobbyStore::open(line.state_file);
  if (!store) {
    std::fprintf(stderr, "[lobby-server] cannot read the state file %s\n", line.state_file.c_str());
    return nullptr;
  }
  return std::make_unique<LobbyStore>(std::move(*store));
}

// Gives the process's exit code: 1 when the socket cannot be bound or the players cannot be saved,
// otherwise 0.
int run_lobby_server(const ServerCommandLine& line, const ServerStores& stores) {
  const auto server = UdpLobbyServer::bind(line.listen_address, line.listen_port);
  if (!server) return 1;
  // Zeroed, so no flags are set and no call is asked to restart after a signal.
  struct sigaction action {};
  action.sa_handler = request_stop;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);

  ServiceOptions options;
  options.season = line.season;
  options.random = system_random;
  options.rooms = stores.rooms;
  options.ranked = stores.ranked;
  options.live = stores.live;
  options.server_id = stores.server_id;
  LobbyService service(stores.players, options);
  std::printf("[lobby-server] listening on %s\n", server->bound_text().c_str());
  // Into a pipe or a file the line would otherwise stay in the buffer while the server runs.
  std::fflush(stdout);
  server->serve(service, stores.link, [] { return stop_requested != 0; });

  const ServiceCounters& counters = service.counters();
  std::printf("[lobby-server] stopped: %llu requests, %llu replies, %llu ignored, %llu over budget, %llu refused\n",
              static_cast<unsigned long long>(counters.requests), static_cast<unsigned long long>(counters.replies),
              static_cast<unsigned long long>(counters.ignored), static_cast<unsigned long long>(counters.over_budget),
              static_cast<unsigned long long>(counters.errors));
  // Saved once the loop has ended, so no request can change the players during the write.
  return stores.players.save() ? 0 : 1;
}

}  // namespace talvok
