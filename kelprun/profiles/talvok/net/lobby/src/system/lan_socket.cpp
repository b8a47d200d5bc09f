// The LAN rooms' multicast socket and this machine's own IPv4 addresses.
#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "talvok/lobby/lobby_system.h"

namespace talvok {

namespace {

constexpr std::size_t MAX_LOCAL_ADDRESSES = 4;

// A failed conversion gives an empty string, which keep_distinct ignores.
std::string dotted(const in_addr& address) {
  std::array<char, INET_ADDRSTRLEN> text{};
  return ::inet_ntop(AF_INET, &address, text.data(), text.size()) ? std::string(text.data()) : std::string();
}

// Keeps the first four different addresses in the order they are found; later ones are dropped.
void keep_distinct(std::vector<std::string>& list, const std::string& address) {
  if (address.empty() || list.size() >= MAX_LOCAL_ADDRESSES) return;
  if (std::find(list.begin(), list.end(), address) == list.end()) list.push_back(address);
}

// Holds one UDP socket, where fd_ of -1 means closed. A failed or disabled open leaves it closed,
// and sending and receiving then do nothing, so callers need not handle a missing LAN apart. The
// object owns the descriptor and closes it when destroyed.
class MulticastLanSocket final : public LanSocket {
 public:
  MulticastLanSocket(LanSocketConfig config, std::function<std::optional<std::string>(const char*)> environment,
                     std::function<void(const std::string&)> log)
      : config_(std::move(config)), environment_(std::move(environment)), log_(std::move(log)) {}
  ~MulticastLanSocket() override { close(); }

  void open() override {
    if (fd_ >= 0) return;
    // The environment function may be empty, but log_ is called without a check, so it must be
    // set.
    if (environment_) {
      const auto lan = environment_("TALVOK_LOBBY_LAN");
      // Only the first character counts: "0" turns the LAN socket off, while an empty or unset
      // value leaves it on.
      if (lan && !lan->empty() && (*lan)[0] == '0') return;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return;
    // Both options must be set before bind; they let several copies on one machine listen on the
    // same port.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // Bound to all addresses, not to the interface's own, because multicast datagrams are
    // addressed to the group.
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(static_cast<uint16_t>(config_.port));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
      log_("[lobby] LAN: cannot listen on UDP port " + std::to_string(config_.port) + ": error " +
           std::to_string(errno));
      ::close(fd);
      return;
    }
    // Joining the group governs what is received, and IP_MULTICAST_IF which interface sends; both
    // use the configured interface so that the two directions match.
    ip_mreq membership{};
    ::inet_pton(AF_INET, config_.group.c_str(), &membership.imr_multiaddr);
    ::inet_pton(AF_INET, config_.interface.c_str(), &membership.imr_interface);
    ::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership);
    ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &membership.imr_interface, sizeof membership.imr_interface);
    // Loopback lets other copies on this machine hear the announcements. The ttl limits how many
    // networks they cross: 1 stays on the local one.
    const unsigned char loop = config_.loopback ? 1 : 0;
    const unsigned char ttl = static_cast<unsigned char>(config_.ttl);
    ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
    ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    // Set last, so is_open is true only for a socket that is bound and has been through the whole
    // setup.
    fd_ = fd;
    log_("[lobby] LAN: listening on " + config_.group + ":" + std::to_string(config_.port));
  }

  void close() override {
    if (fd_ >= 0) ::close(fd_);
    // Resetting the descriptor makes a second close harmless and lets open start again.
    fd_ = -1;
  }

  bool is_open() const override { return fd_ >= 0; }

  // The result of sendto is not looked at, so a lost announcement is not reported to the caller.
  void send_announce(std::string_view datagram) override {
    if (fd_ < 0) return;
    sockaddr_in group{};
    group.sin_family = AF_INET;
    group.sin_port = htons(static_cast<uint16_t>(config_.port));
    ::inet_pton(AF_INET, config_.group.c_str(), &group.sin_addr);
    ::sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&group), sizeof group);
  }

  // The socket does not block, so -1 covers a closed socket, an error and simply nothing waiting.
  // A result of 0 is an empty datagram. The host is written only on success, and no terminating
  // zero is added to the buffer.
  int receive(char* buffer, std::size_t capacity, std::string& host) override {
    if (fd_ < 0) return -1;
    sockaddr_in from{};
    // recvfrom reads this as the room available and overwrites it, so it must be set before each
    // call.
    socklen_t length = sizeof from;
    const ssize_t got = ::recvfrom(fd_, buffer, capacity, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (got < 0) return -1;
    host = dotted(from.sin_addr);
    return static_cast<int>(got);
  }

 private:
  LanSocketConfig config_;
  std::function<std::optional<std::string>(const char*)> environment_;
  std::function<void(const std::string&)> log_;
  int fd_ = -1;
};

}  // namespace

// The socket comes back closed; nothing is heard or sent until the caller opens it.
std::unique_ptr<LanSocket> machine_lan_socket(LanSocketConfig config,
                                              std::function<std::optional<std::string>(const char*)> environment,
                                              std::function<void(const std::string&)> log) {
  return std::make_unique<MulticastLanSocket>(std::move(config), std::move(environment), std::move(log));
}

std::vector<std::string> machine_ipv4_addresses() {
  std::vector<std::string> addresses;
  ifaddrs* interfaces = nullptr;
  if (::getifaddrs(&interfaces) == 0) {
    for (const ifaddrs* item = interfaces; item != nullptr; item = item->ifa_next) {
      // An interface without an address has a null pointer here, so that test must come before the
      // family is read.
      if (item->ifa_addr == nullptr || item->ifa_addr->sa_family != AF_INET) continue;
      // Loopback is left out because another machine cannot reach this one through 127.0.0.1.
      if ((item->ifa_flags & IFF_UP) == 0 || (item->ifa_flags & IFF_LOOPBACK) != 0) continue;
      keep_distinct(addresses, dotted(reinterpret_cast<const sockaddr_in*>(item->ifa_addr)->sin_addr));
    }
    ::freeifaddrs(interfaces);
  }
  if (!addresses.empty()) return addresses;
  // No interface of its own: what the host name resolves to.
  std::array<char, 256> name{};
  // The last byte stays zero, since gethostname need not terminate a name that it cuts short.
  if (::gethostname(name.data(), name.size() - 1) != 0) return addresses;
  addrinfo hints{};
  // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (::getaddrinfo(name.data(), nullptr, &hints, &found) != 0) return addresses;
  for (const addrinfo* item = found; item != nullptr; item = item->ai_next) {
    // With no socket type in the hints, getaddrinfo may list an address once per type, and
    // keep_distinct folds these into one.
    keep_distinct(addresses, dotted(reinterpret_cast<const sockaddr_in*>(item->ai_addr)->sin_addr));
  }
  ::freeaddrinfo(found);
  return addresses;
}

}  // namespace talvok
